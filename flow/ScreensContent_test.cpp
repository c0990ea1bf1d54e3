// The shipped game scene's screens and cameras, loaded through the app's
// type registry and played from loading to play with the real screen and
// camera completions.

#include <gtest/gtest.h>

#include <string>

#include "character/camera/CameraManager.h"
#include "character/camera/GameCamera.h"
#include "core/GameEvents.h"
#include "core/TestWorld.h"
#include "engine/camera/CameraBrain.h"
#include "engine/content/BuildList.h"
#include "engine/log/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/MainMenuState.h"
#include "testing/ShippedContent.h"
#include "ui/UIManager.h"

namespace vorn {
namespace {

using Screen = UIManager::ScreenType;

// Error lines about this folder's parts of the scene (the screens and the
// cameras), leaving out those of other subsystems.
std::vector<std::string> ScreenAndCameraErrors() {
  std::vector<std::string> mine;
  for (const std::string& e : engine::Log::Errors()) {
    for (const char* word :
         {"UIManager", "Camera", "Screen", "Ui", "/children/0/", "/children/1/"}) {
      // A case-sensitive substring match, so "Screen" also catches longer names such as
      // GameScreen.
      if (e.find(word) != std::string::npos) {
        mine.push_back(e);
        // One match is enough; without the break a line naming both a camera and a screen would be
        // listed twice.
        break;
      }
    }
  }
  return mine;
}

struct ScreensContentTest : ::testing::Test, testing::TestWorld {
  ScreensContentTest() {
    // The content goes in before the first load, because scene 0 is built from it.
    testing::InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    // Scene 0 is the preload scene, which moves on in its first frame, so each test body starts in
    // the game scene.
    t.Frame();
  }
  // Looked up on each call, so a scene reload leaves no stale pointer behind; the scene must hold
  // a UIManager.
  UIManager& Manager() { return *t->FindObjectOfType<UIManager>(); }
  // Paths start below the root named Game and leave that name out, as in
  // UI/PauseScreen/ResumeButton. Null means that either the root or the path is missing.
  engine::Object* Find(const std::string& path) {
    for (const auto& root : t->Roots()) {
      if (root->Name() != "Game") continue;
      engine::Transform* found = root->GetTransform().Find(path);
      return found ? &found->GetObject() : nullptr;
    }
    return nullptr;
  }
  bool HasLabel(engine::Object& o, const std::string& text) {
    for (auto* label : o.GetComponentsInChildren<engine::UiLabel>(true))
      if (label->text == text) return true;
    return false;
  }
};

TEST_F(ScreensContentTest, EveryScreenWithItsTextsControlsAndCameras) {
  ASSERT_EQ(t->ActiveSceneIndex(), 1);
  UIManager& m = Manager();
  // Asserted, not just expected, because the loop below indexes up to kScreenCount and must not
  // run past a shorter list.
  ASSERT_EQ(m.screens.size(), size_t{UIManager::kScreenCount});
  for (int i = 0; i < UIManager::kScreenCount; ++i) {
    // The list follows the enum with an offset of one: entry 0 holds type 1, entry 1 holds type 2.
    EXPECT_EQ(m.screens[i].screenType, static_cast<Screen>(i + 1));
    EXPECT_TRUE(m.screens[i].screenRect) << i;
  }
  EXPECT_TRUE(m.currentLevelScreen);
  EXPECT_TRUE(m.FPSCounterScreen);
  EXPECT_GT(
      m.GetScreenPairTransitionData(Screen::Loading, Screen::MainMenu).toScreenTransition.time, 0);
  EXPECT_TRUE(
      HasLabel(m.GetScreenDatumForType(Screen::MainMenu)->screenRect->GetObject(), "TAP TO PLAY"));
  auto* lost = GameLostState::SceneInstance();
  ASSERT_TRUE(lost->deathNotification);
  // The notification has to sit below the lost screen's rect, so that it appears and disappears
  // with that screen.
  EXPECT_TRUE(lost->deathNotification->GetObject().GetTransform().IsChildOf(
      m.GetScreenDatumForType(Screen::GameLost)->screenRect->GetObject().GetTransform()));
  for (const char* button :
       {"UI/LostScreen/RetryButton", "UI/WonScreen/NextLevelButton", "UI/GameScreen/PauseButton",
        "UI/PauseScreen/ResumeButton", "UI/PauseScreen/RestartButton", "UI/PauseScreen/SoundButton",
        "UI/PauseScreen/MusicButton", "UI/PauseScreen/VibrationButton",
        "UI/PauseScreen/HandButton"}) {
    engine::Object* o = Find(button);
    // Stops at the first missing path and names it, since the next check reads a component from
    // the object.
    ASSERT_NE(o, nullptr) << button;
    ASSERT_NE(o->GetComponent<engine::UiButton>(), nullptr) << button;
  }

  auto* cameras = t->FindObjectOfType<CameraManager>();
  ASSERT_NE(cameras, nullptr);
  for (engine::VirtualCamera* c : {cameras->CameraData().MainMenu(), cameras->CameraData().Game(),
                                   cameras->CameraData().Lost(), cameras->CameraData().Won()})
    EXPECT_NE(c, nullptr);
  ASSERT_TRUE(cameras->mainCamera);
  // The brain is expected on the main camera's own object, not on a child.
  auto* brain = cameras->mainCamera->GetObject().GetComponent<engine::CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_FALSE(brain->customBlends.empty());
  GameCamera* game = GameCamera::SceneInstance();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->IsThirdPersonCameraEnabled());  // the shipped setting is top-down
  // The mode setting and the enabled camera must agree, so both are checked.
  EXPECT_TRUE(game->topDownCamera->Enabled());
  // Comparing with an empty list, not testing its size, makes a failure print the offending lines.
  EXPECT_EQ(ScreenAndCameraErrors(), std::vector<std::string>{});
}

TEST_F(ScreensContentTest, LoadingThenMainMenuThenATouchReachesPlayThroughRealCompletions) {
  UIManager& m = Manager();
  EXPECT_EQ(m.currentLevelScreen->text, "1");
  ASSERT_TRUE(t.RunUntil([&] { return m.CurrentScreenType() == Screen::Loading; }, 120));
  MainMenuState* menu = MainMenuState::SceneInstance();
  // Waits for the completion flag, not just the screen type, so the real end of the transition
  // must have reached the menu's listener.
  ASSERT_TRUE(t.RunUntil([&] { return menu->uiTransitionToMainMenuScreenComplete; }, 1200));
  EXPECT_TRUE(menu->Enabled());
  EXPECT_EQ(m.CurrentScreenType(), Screen::MainMenu);
  EXPECT_FALSE(m.GetScreenDatumForType(Screen::Loading)->screenRect->GetObject().ActiveSelf());
  t.Press({270, 480});
  // The menu looks for a held touch when it updates, so a frame has to pass between press and
  // release.
  t.Frame();
  t.Release();
  EXPECT_TRUE(menu->firstTouchReceived);
  GameState* game = GameState::SceneInstance();
  // The game state takes over only after both the game screen and the game camera are in place, so
  // this one wait spans both transitions.
  ASSERT_TRUE(t.RunUntil([&] { return game->Enabled(); }, 600));
  EXPECT_EQ(m.CurrentScreenType(), Screen::Game);
  EXPECT_TRUE(menu->cameraTransitionToGameScreenComplete);
  EXPECT_FALSE(menu->Enabled());
  EXPECT_EQ(ScreenAndCameraErrors(), std::vector<std::string>{});
}

TEST_F(ScreensContentTest, RetryControlOnTheLostScreenReloadsTheGameScene) {
  engine::Object* retry = Find("UI/LostScreen/RetryButton");
  ASSERT_NE(retry, nullptr);
  // A Ref turns empty when its object is destroyed, which a raw pointer could not show after the
  // reload.
  engine::Ref<GameEvents> before = GameEvents::SceneInstance();
  ASSERT_TRUE(before);
  // Raises the click event directly, so the lost screen need not be open and no touch has to land
  // on the button; what is tested is the link from button to reload.
  retry->GetComponent<engine::UiButton>()->onClick.Invoke();
  t.Frame();
  // The index was 1 before the click as well, so the proof of a reload lies in the two checks that
  // follow: the old GameEvents is gone and another stands in its place.
  EXPECT_EQ(t->ActiveSceneIndex(), 1);
  EXPECT_FALSE(before);  // the old copy is gone: a fresh game scene
  EXPECT_NE(GameEvents::SceneInstance(), nullptr);
}

}  // namespace
}  // namespace vorn
