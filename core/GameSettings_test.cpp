/*
 * Checks the experience lookups against a small hand-made table, the repairs and the error report
 * of OnValidate, the scaled pickup range, and what AssetAccessor returns before and after settings
 * are packaged. The settings tests call a GameSettings built on the spot; only the accessor test
 * sets up a runtime. Several checks read engine::Log, so errors left over from earlier steps would
 * disturb them.
 */
#include "core/GameSettings.h"

#include <gtest/gtest.h>

#include "core/AssetAccessor.h"
#include "engine/log/Log.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using Row = GameSettings::PlayerXPLevelDatum;

GameSettings Table() {
  GameSettings s;
  s.playerXPLevelData = {{1, 0}, {2, 100}, {3, 250}};
  return s;
}

TEST(GameSettingsTest, ExperienceLookups) {
  GameSettings s = Table();
  struct LevelCase {
    int xp, level;
  };
  // Levels change exactly at the threshold: 249 is still level 2 and 250 is level 3. A negative
  // total lies below the first threshold and gives 0.
  for (LevelCase c : {LevelCase{0, 1}, {50, 1}, {100, 2}, {249, 2}, {250, 3}, {9999, 3}, {-5, 0}}) {
    EXPECT_EQ(s.GetPlayerLevelForXP(c.xp), c.level) << c.xp;
  }
  struct ProgressCase {
    int xp;
    float progress;
  };
  // 175 is 75 of the 150 points between 100 and 250, hence 0.5. 300 is past the last row and -5
  // before the first, so both give 0.
  for (ProgressCase c : {ProgressCase{0, 0.0f}, {50, 0.5f}, {175, 0.5f}, {300, 0.0f}, {-5, 0.0f}}) {
    EXPECT_FLOAT_EQ(s.GetProgressToNextLevel(c.xp), c.progress) << c.xp;
  }
  EXPECT_FALSE(s.GetPlayerXPLevelDatum(4).has_value());
  ASSERT_TRUE(s.GetPlayerXPLevelDatum(2).has_value());
  EXPECT_EQ(s.GetPlayerXPLevelDatum(2)->RequiredXP(), 100);
}

TEST(GameSettingsTest, ValidationMakesLevelsCountFromOneWithRisingThresholdsAndFallingWarnings) {
  struct Case {
    std::vector<Row> in;
    std::vector<Row> out;
  };
  const Case cases[] = {
      {{{7, 0}, {7, 0}, {9, 50}, {1, 40}}, {{1, 0}, {2, 1}, {3, 50}, {4, 51}}},
      {{{1, 20}}, {{1, 0}}},
      {{}, {{1, 0}}},
  };
  for (const Case& c : cases) {
    GameSettings s;
    // One level keeps OnValidate from logging the empty-list error, which the log check at the end
    // would catch.
    s.levels.fixedLevels.resize(1);
    s.playerXPLevelData = c.in;
    s.OnValidate();
    ASSERT_EQ(s.playerXPLevelData.size(), c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) {
      EXPECT_EQ(s.playerXPLevelData[i].level, c.out[i].level);
      EXPECT_EQ(s.playerXPLevelData[i].requiredXP, c.out[i].requiredXP);
    }
  }
  GameSettings s;
  s.levels.fixedLevels.resize(1);
  for (int p : {50, 50, 20, 30})
    s.oxygenWarningData.push_back({p, ""});
  s.OnValidate();
  std::vector<int> percents;
  for (const auto& w : s.oxygenWarningData)
    percents.push_back(w.PercentLeft());
  EXPECT_EQ(percents, (std::vector<int>{50, 49, 20, 19}));
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(GameSettingsTest, EmptyLevelListIsReportedByValidation) {
  engine::Log::Clear();
  GameSettings s;
  s.OnValidate();
  EXPECT_TRUE(engine::Log::Contains("level list is empty"));
  s.levels.randomLevels.resize(1);
  engine::Log::Clear();
  s.OnValidate();
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(GameSettingsTest, NormalizedPickupRangeIsTheRangeOver90) {
  GameSettings s;
  s.chunkPickupHorizontalRange = 45;
  EXPECT_FLOAT_EQ(s.ChunkPickupHorizontalRangeNormalized(), 0.5f);
  s.chunkPickupHorizontalRange = 90;
  EXPECT_FLOAT_EQ(s.ChunkPickupHorizontalRangeNormalized(), 1.0f);
}

TEST(AssetAccessorTest, MissingAccessorIsReportedOnEveryTryAndFoundOnceItIsPackaged) {
  engine::testing::TestRuntime t;
  EXPECT_EQ(AssetAccessor::Instance(), nullptr);
  // A failed lookup is not remembered: the second call searches and logs again, hence two equal
  // errors below.
  EXPECT_EQ(AssetAccessor::Instance(), nullptr);
  EXPECT_EQ(engine::Log::Errors(),
            std::vector<std::string>(2, "No AssetAccessor object found in any Resources folder"));
  auto settings = std::make_shared<GameSettings>();
  PackageSettings(t.rt(), settings);
  ASSERT_NE(AssetAccessor::Instance(), nullptr);
  EXPECT_EQ(AssetAccessor::Instance()->GameSettings(), settings.get());
  EXPECT_EQ(AssetAccessor::Settings(), settings.get());
}

}  // namespace
}  // namespace vorn
