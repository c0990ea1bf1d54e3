// The shipped plots on level 1: a character standing in an assembled plot's
// volume pays it, its chunks fly into place, the land appears, its child
// plots show and the experience grows; the plot stays unlocked through a
// death and a retry and into the next level. Broken plot content is reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "character/PlayerCharacter.h"
#include "core/AssetAccessor.h"
#include "core/GameFlow.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "economy/ItemJumper.h"
#include "economy/ShippedLevelTest.h"
#include "economy/UnlockableAssembledLand.h"
#include "engine/content/ContentLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/testing/SourceTree.h"
#include "engine/testing/TestRuntime.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"
#include "world/TriggerRelay.h"

namespace vorn {
namespace {

struct LandContentTest : testing::ShippedLevelTest {
  LandContentTest() {
    // Level 3 is the first with an assembled plot.
    Store().SetInt(SaveDataManager::kCurrentLevelKey, 3);
    Store().SetInt(SaveDataManager::kCurrentWoodKey, 60);
    Store().SetInt(SaveDataManager::kCurrentRockKey, 30);
    LoadShippedLevel();
  }

  // The level's first assembled plot (in level order: the first straight).
  UnlockableAssembledLand* Plot() { return testing::FirstAssembledPlot(t.rt()); }

  bool ChildrenShown(const UnlockableLand& plot) {
    return std::all_of(plot.childUnlocks.begin(), plot.childUnlocks.end(),
                       [](const auto& c) { return c && c->GetObject().ActiveInHierarchy(); });
  }
};

TEST_F(LandContentTest, PayingTheAssembledPlotBuildsItAndItStaysUnlockedThroughRetryAndWin) {
  PlayToGame();
  ASSERT_FALSE(HasFailure());
  UnlockableAssembledLand* plot = Plot();
  ASSERT_NE(plot, nullptr);
  ASSERT_FALSE(plot->childUnlocks.empty());
  EXPECT_FALSE(plot->landObject->ActiveSelf());
  EXPECT_FALSE(ChildrenShown(*plot));
  SaveDataManager* save = SaveDataManager::SceneInstance();
  const int xpBefore = save->CurrentPlayerXP();
  const engine::Vec3 where = plot->GetTransform().Position();
  const int32_t id = SaveDataManager::LandIdByPosition(where);

  StandIn(plot->triggerGroup->GetObject().GetComponentInChildren<TriggerRelay>()->GetObject());
  bool sawFlight = false;
  ASSERT_TRUE(t.RunUntil(
      [&] {
        hero->currentOxygen = Character::kOxygenCeiling;
        for (const auto& chunk : plot->fracturedChunks) {
          const auto* jumper = chunk->GetComponent<ItemJumper>();
          sawFlight = sawFlight || (jumper && jumper->Enabled() && chunk->ActiveInHierarchy());
        }
        return plot->landObject->ActiveSelf();
      },
      1500));
  EXPECT_TRUE(sawFlight);
  EXPECT_FALSE(plot->fracturedPiecesParent->ActiveSelf());
  EXPECT_TRUE(ChildrenShown(*plot));
  const int perUnlock = AssetAccessor::Settings()->playerXPPerLandUnlock;
  EXPECT_EQ(save->CurrentPlayerXP() - xpBefore, perUnlock);

  // Die and retry: the land-data file brings the plot back unlocked.
  GameFlow::SceneInstance()->EnterLostState("You drowned!");
  t.Frame();
  t->LoadSceneNow(1);
  ASSERT_TRUE(t.RunUntil([&] { return testing::MainMenuShown(); }, 1200));
  save = SaveDataManager::SceneInstance();
  const auto& ids = save->UnlockedLand();
  EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
  plot = Plot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->GetTransform().Position(), where);
  EXPECT_TRUE(plot->landObject->ActiveSelf());
  EXPECT_FALSE(plot->fracturedPiecesParent->ActiveSelf());
  EXPECT_FALSE(plot->Enabled());
  EXPECT_FALSE(plot->triggerGroup->GetObject().ActiveSelf());

  // Winning carries the record into the next level of the cycle.
  PlayToGame();
  ASSERT_FALSE(HasFailure());
  GameFlow::SceneInstance()->EnterWonState();
  t.Frames(2);
  t->LoadSceneNow(1);
  t.Frame();
  const auto& carried = SaveDataManager::SceneInstance()->UnlockedLand();
  EXPECT_NE(std::find(carried.begin(), carried.end(), id), carried.end());
}

TEST(LandContent, AssembledPlotWithoutChunksIsAContentError) {
  engine::testing::TestRuntime t;
  const auto types = testing::ShippedTypes();
  engine::ContentLoader loader(*types, t.rt().GetResources(), engine::testing::ContentRoot());
  engine::Log::Clear();
  loader.TemplateFromText("props/bare_plot.json", R"({
    "name": "Bare plot",
    "components": [{"type": "UnlockableAssembledLand",
                    "fields": {"resourceRequirements": {"Wood": 2},
                               "fracturedPiecesParent": "Chunks"}}],
    "children": [{"name": "Chunks"}]
  })");
  EXPECT_TRUE(engine::Log::Contains("fracturedPiecesParent has no chunks"));
  EXPECT_TRUE(engine::Log::Contains("content/props/bare_plot.json"));
}

}  // namespace
}  // namespace vorn
