// The screens through the whole level flow with the code-built game scene.

#include <gtest/gtest.h>

#include "flow/FlowTestWorld.h"
#include "flow/MainMenuState.h"
#include "ui/UIManager.h"

namespace vorn {
namespace {

using Screen = UIManager::ScreenType;

constexpr float kFrame = 1.0f / 60.0f;

// The whole level flow with the code-built game scene.
struct ScreensFlowTest : ::testing::Test {
  void Boot() {
    world.rt().LoadSceneNow(1);
    manager = world.rt().FindObjectOfType<UIManager>();
    ASSERT_NE(manager, nullptr);
  }
  testing::FlowTestWorld world;
  UIManager* manager = nullptr;
};

TEST_F(ScreensFlowTest, LevelLabelShowsTheNumberAlone) {
  world.Store().SetInt("CurrentLevel", 7);
  Boot();
  EXPECT_EQ(manager->currentLevelScreen->text, "7");
}

TEST_F(ScreensFlowTest, NoMinimumLoadingTimeStillReachesTheMainMenu) {
  // A loading animation that outlasts generation: the level manager waits
  // for it instead of asking for the main menu while it is running.
  world.settings->minimumLoadingScreenTime = 0;
  world.rt().SetBuildList({{"Preload", BuildPreloadScene},
                           {"Game", [](engine::Runtime& rt) {
                              auto roots = BuildGameScene(rt);
                              auto* ui = roots.front()->GetComponentInChildren<UIManager>(true);
                              ui->defaultTransition.toScreenTransition.time = 1;
                              return roots;
                            }}});
  Boot();
  const double start = world.rt().GetTime().time;
  ASSERT_TRUE(
      world.t.RunUntil([&] { return manager->CurrentScreenType() == Screen::MainMenu; }, 600));
  EXPECT_GE(world.rt().GetTime().time - start, 2.0 - 2 * kFrame);  // loading, then the menu
  EXPECT_TRUE(MainMenuState::SceneInstance()->uiTransitionToMainMenuScreenComplete);
}

}  // namespace
}  // namespace vorn
