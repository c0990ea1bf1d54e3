#include "core/SaveDataManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/CoreTestWorld.h"
#include "engine/log/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/ObjectGraphWriter.h"

namespace vorn {
namespace {

using engine::Log;
using engine::Vec3;

struct Plot : engine::Component {
  ENGINE_COMPONENT(Plot)
};

struct SaveDataTest : ::testing::Test {
  testing::CoreTestWorld world;

  SaveDataManager& NewManager() {
    return world.rt().CreateObject("Save").AddComponent<SaveDataManager>();
  }
  Plot& PlotAt(Vec3 p) {
    engine::Object& o = world.rt().CreateObject("Plot");
    o.GetTransform().SetLocalPosition(p);
    return o.AddComponent<Plot>();
  }
  std::filesystem::path LandFile() { return world.folder.Path() / "CurrentLevel.dat"; }
};

TEST(LandIdTest, RoundsHalvesToEvenAndShiftsByTheLowFiveBitsOfZPlus15) {
  struct Case {
    float x, z;
    int32_t id;
  };
  const Case cases[] = {
      {0, 0, -(1 << 15)},
      {10, 0, 9 * (1 << 15)},
      {5, 1, 4 * (1 << 16)},
      {-1, 16, 0},
      {0, 17, 1073741823},
      {0, -15, 1073741823},
      {0, 49, 1073741823},
      {2.5f, 0, SaveDataManager::LandIdByPosition({2, 0, 0})},
      {3.5f, 0, SaveDataManager::LandIdByPosition({4, 0, 0})},
      {-2.5f, 0, SaveDataManager::LandIdByPosition({-2, 0, 0})},
      {0.4f, 0.6f, SaveDataManager::LandIdByPosition({0, 0, 1})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveDataManager::LandIdByPosition({c.x, 123.0f, c.z}), c.id) << c.x << "," << c.z;
  }
  EXPECT_NE(SaveDataManager::LandIdByPosition({2, 0, 0}),
            SaveDataManager::LandIdByPosition({3, 0, 0}));
}

TEST_F(SaveDataTest, PropertiesReadTheStoreWithTheirDefaults) {
  SaveDataManager& save = NewManager();
  EXPECT_EQ(save.CurrentLevel(), 1);
  EXPECT_EQ(save.CurrentMoney(), 0);
  EXPECT_EQ(save.CurrentRock(), 0);
  EXPECT_EQ(save.CurrentWood(), 0);
  EXPECT_EQ(save.CurrentPlayerXP(), 0);
  EXPECT_EQ(save.GunResourceMultiplier(), 1);
  // The backpack default follows the settings until the key is written.
  EXPECT_EQ(save.MaxNumberOfBlocksInBackpack(), 10);
  world.settings->startingNumberOfBlocksInBackpack = 14;
  EXPECT_EQ(save.MaxNumberOfBlocksInBackpack(), 14);
  save.SetMaxNumberOfBlocksInBackpack(20);
  world.settings->startingNumberOfBlocksInBackpack = 3;
  EXPECT_EQ(save.MaxNumberOfBlocksInBackpack(), 20);

  save.SetCurrentLevel(4);
  save.SetCurrentMoney(55);
  EXPECT_EQ(world.Store().GetInt("CurrentLevel"), 4);
  EXPECT_EQ(world.Store().GetInt("CurrentMoney"), 55);
  EXPECT_EQ(world.Store().GetInt("MaxNumberOfBlocksInBackpack"), 20);
}

TEST_F(SaveDataTest, PlotsSharingAnIdUnlockTogetherAndUnlockingTwiceChangesNothing) {
  SaveDataManager& save = NewManager();
  Plot& a = PlotAt({0, 0, 17});
  Plot& b = PlotAt({0, 0, -15});
  Plot& c = PlotAt({0, 0, 49});
  Plot& d = PlotAt({1, 0, 17});
  save.UnlockLand(a);
  save.UnlockLand(a);
  EXPECT_EQ(save.UnlockedLand(), std::vector<int32_t>{1073741823});
  EXPECT_TRUE(save.GetUnlockableLandState(b));
  EXPECT_TRUE(save.GetUnlockableLandState(c));
  EXPECT_FALSE(save.GetUnlockableLandState(d));
  EXPECT_FALSE(std::filesystem::exists(LandFile()));  // unlocking writes nothing
}

TEST_F(SaveDataTest, LandDataRoundTripsForTheSameLevelOnly) {
  SaveDataManager& save = NewManager();
  save.SetCurrentLevel(3);
  save.UnlockLand(PlotAt({10, 0, 0}));
  save.UnlockLand(PlotAt({5, 0, 1}));
  save.SaveLandData();

  // The file is a stream of the published format holding the land record.
  auto bytes = engine::AtomicFile::ReadFile(LandFile());
  ASSERT_TRUE(bytes.Ok());
  auto root = engine::ObjectGraphReader::ReadRoot(*bytes);
  ASSERT_TRUE(root.Ok()) << root.Error();
  EXPECT_EQ(root->className, "vorn.SaveDataManager+LandData");
  ASSERT_EQ(root->members.size(), 2u);
  EXPECT_EQ(root->members[0].name, "Level");
  EXPECT_EQ(root->members[1].name, "UnlockedLand");
  EXPECT_EQ(*root->Get<int32_t>("Level"), 3);
  EXPECT_EQ(*root->GetArray<int32_t>("UnlockedLand"), (std::vector<int32_t>{9 << 15, 4 << 16}));

  SaveDataManager& again = NewManager();  // loads on creation
  EXPECT_EQ(again.UnlockedLand(), (std::vector<int32_t>{9 << 15, 4 << 16}));

  save.SetCurrentLevel(4);
  SaveDataManager& otherLevel = NewManager();
  EXPECT_TRUE(otherLevel.UnlockedLand().empty());
  EXPECT_TRUE(std::filesystem::exists(LandFile()));  // left for the next save
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(SaveDataTest, UnreadableFileOrOneWithoutALandRecordIsOneErrorAndNoLand) {
  const std::vector<std::string> contents = {
      std::string("not a stream at all"),
      std::string(),
  };
  for (const std::string& content : contents) {
    { std::ofstream(LandFile(), std::ios::binary) << content; }
    Log::Clear();
    SaveDataManager& save = NewManager();
    EXPECT_TRUE(save.UnlockedLand().empty());
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(LandFile()));
  }
  // A valid stream whose root is some other record.
  engine::ClassRecord other;
  other.className = "vorn.Something";
  other.Add("Level", int32_t{1});
  auto bytes = engine::ObjectGraphWriter::Write(other);
  ASSERT_TRUE(bytes.Ok());
  ASSERT_TRUE(engine::AtomicFile::WriteAtomically(LandFile(), *bytes).Ok());
  Log::Clear();
  SaveDataManager& save = NewManager();
  EXPECT_TRUE(save.UnlockedLand().empty());
  EXPECT_EQ(Log::Errors().size(), 1u);
  EXPECT_TRUE(Log::Contains("holds no land record"));
  // The next save replaces it.
  save.UnlockLand(PlotAt({0, 0, 0}));
  save.SaveLandData();
  EXPECT_EQ(NewManager().UnlockedLand(), std::vector<int32_t>{-(1 << 15)});
}

TEST_F(SaveDataTest, WipeSaveDataZeroesResourcesAndWritesAnEmptyFileOfTheCurrentLevel) {
  SaveDataManager& save = NewManager();
  save.SetCurrentLevel(6);
  save.SetCurrentPlayerXP(300);
  save.SetCurrentMoney(10);
  save.SetCurrentRock(11);
  save.SetCurrentWood(12);
  save.SetGunResourceMultiplier(3);
  save.UnlockLand(PlotAt({1, 0, 1}));
  save.SaveLandData();
  save.WipeSaveData();
  EXPECT_EQ(save.CurrentMoney(), 0);
  EXPECT_EQ(save.CurrentRock(), 0);
  EXPECT_EQ(save.CurrentWood(), 0);
  EXPECT_EQ(save.CurrentLevel(), 6);
  EXPECT_EQ(save.CurrentPlayerXP(), 300);
  EXPECT_EQ(save.GunResourceMultiplier(), 3);
  EXPECT_TRUE(save.UnlockedLand().empty());
  auto root = engine::ObjectGraphReader::ReadRoot(*engine::AtomicFile::ReadFile(LandFile()));
  ASSERT_TRUE(root.Ok());
  EXPECT_EQ(*root->Get<int32_t>("Level"), 6);
  EXPECT_TRUE(root->GetArray<int32_t>("UnlockedLand")->empty());
}

}  // namespace
}  // namespace vorn
