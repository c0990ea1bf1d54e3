/*
 * Builds the preload and game scenes as object trees in code and names them for the runtime's
 * scene list. Each builder returns roots the caller owns. The game builder wires components
 * together by assigning addresses, so the thing pointed at has to be made first: cameras and UI,
 * then the player, then the manager object whose states refer to them. Those addresses lead into
 * the one tree under the Game root and stay good when the root's ownership is moved out.
 */
#include "flow/FlowScenes.h"

#include "character/Player.h"
#include "character/PlayerCharacterRig.h"
#include "character/camera/CameraManager.h"
#include "core/AnalyticsManager.h"
#include "core/AssetAccessor.h"
#include "core/DevCodeManager.h"
#include "core/GameEvents.h"
#include "core/SaveDataManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "flow/ControlClock.h"
#include "flow/FPSCounter.h"
#include "flow/GameFlowStates.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameWonState.h"
#include "flow/LevelManager.h"
#include "flow/LoadingScreenController.h"
#include "flow/MainMenuState.h"
#include "flow/PauseControl.h"
#include "flow/PauseState.h"
#include "flow/PreloadSceneManager.h"
#include "level/LevelGenerator.h"
#include "ui/GameUIController.h"
#include "ui/UIManager.h"

namespace vorn {

// Three separate roots, so an object that moves out of scene loading takes no other with it.
std::vector<std::unique_ptr<engine::Object>> BuildPreloadScene(engine::Runtime&) {
  std::vector<std::unique_ptr<engine::Object>> roots;
  roots.push_back(engine::Object::Create("Preload"));
  roots.back()->AddComponent<PreloadSceneManager>();
  roots.push_back(engine::Object::Create("Analytics"));
  roots.back()->AddComponent<AnalyticsManager>();
  roots.push_back(engine::Object::Create("ControlClock"));
  roots.back()->AddComponent<ControlClock>();
  return roots;
}

std::vector<std::unique_ptr<engine::Object>> BuildGameScene(engine::Runtime&) {
  auto root = engine::Object::Create("Game");

  engine::Object& cameras = root->AddChild("Cameras");
  auto& cameraManager = cameras.AddComponent<CameraManager>();
  cameraManager.cameraData.mainMenu =
      &cameras.AddChild("MainMenuCamera").AddComponent<engine::VirtualCamera>();
  cameraManager.cameraData.game =
      &cameras.AddChild("GameCamera").AddComponent<engine::VirtualCamera>();
  cameraManager.cameraData.lost =
      &cameras.AddChild("LostCamera").AddComponent<engine::VirtualCamera>();
  cameraManager.cameraData.won =
      &cameras.AddChild("WonCamera").AddComponent<engine::VirtualCamera>();

  // The real camera; the four above are virtual. The brain sits on the same object as the Camera.
  engine::Object& mainCamera = cameras.AddChild("MainCamera");
  mainCamera.SetTag("MainCamera");
  cameraManager.mainCamera = &mainCamera.AddComponent<engine::Camera>();
  mainCamera.AddComponent<engine::CameraBrain>();

  engine::Object& ui = root->AddChild("UI");
  ui.AddComponent<engine::Canvas>();
  auto& uiManager = ui.AddComponent<UIManager>();
  // Each screen's switch takes a few frames, as the authored ones do.
  uiManager.defaultTransition.toScreenTransition.time = 0.25f;
  // Gives a screen object its rect and lists it with the UI manager under its type. The FPS
  // counter is not passed here: the manager reaches it through a pointer of its own.
  auto addScreen = [&](engine::Object& screen, UIManager::ScreenType type) {
    uiManager.screens.push_back({type, &screen.AddComponent<engine::UiRect>()});
  };
  engine::Object& gameScreen = ui.AddChild("GameScreen");
  gameScreen.AddComponent<GameUIController>();
  engine::Object& loading = ui.AddChild("LoadingScreen");
  auto& loadingController = loading.AddComponent<LoadingScreenController>();
  loadingController.levelNumberText =
      &loading.AddChild("LevelNumber").AddComponent<engine::UiLabel>();
  loadingController.levelNameText = &loading.AddChild("LevelName").AddComponent<engine::UiLabel>();
  // The same label is the loading controller's level number and the UI manager's current-level
  // screen, so a change made through one shows in the other.
  uiManager.currentLevelScreen = loadingController.levelNumberText;
  engine::Object& fps = ui.AddChild("FPSCounter");
  // The right side of an assignment is evaluated first since C++17, so the label is on the object
  // before the counter is added.
  fps.AddComponent<FPSCounter>().fpsText = &fps.AddComponent<engine::UiLabel>();
  uiManager.FPSCounterScreen = &fps;
  engine::Object& menuScreen = ui.AddChild("MainMenuScreen");
  engine::Object& lostScreen = ui.AddChild("LostScreen");
  auto& deathNotification =
      lostScreen.AddChild("DeathNotification").AddComponent<engine::UiLabel>();
  engine::Object& wonScreen = ui.AddChild("WonScreen");
  engine::Object& pauseScreen = ui.AddChild("PauseScreen");
  addScreen(loading, UIManager::ScreenType::Loading);
  addScreen(menuScreen, UIManager::ScreenType::MainMenu);
  addScreen(gameScreen, UIManager::ScreenType::Game);
  addScreen(lostScreen, UIManager::ScreenType::GameLost);
  addScreen(wonScreen, UIManager::ScreenType::GameWon);
  addScreen(pauseScreen, UIManager::ScreenType::Pause);

  engine::Object& player = root->AdoptChild(PlayerCharacterRig::Create());
  // The rig has to carry a PlayerCharacter on its top object, since the result is dereferenced at
  // once.
  auto& playerCharacter = *player.GetComponent<PlayerCharacter>();
  player.AddComponent<Player>();

  root->AddChild("Level").AddComponent<LevelGenerator>();

  engine::Object& manager = root->AddChild("GameManager");
  manager.AddComponent<GameEvents>();
  manager.AddComponent<SaveDataManager>();
  auto& menu = manager.AddComponent<MainMenuState>();
  menu.cameraManager = &cameraManager;
  menu.uiManager = &uiManager;
  // GameState looks at playerCharacter in its Awake and logs an error when it is empty, so the
  // reference has to be set before Awake runs.
  manager.AddComponent<GameState>().playerCharacter = &playerCharacter;
  auto& lost = manager.AddComponent<GameLostState>();
  lost.playerCharacter = &playerCharacter;
  lost.deathNotification = &deathNotification;
  manager.AddComponent<GameWonState>();
  manager.AddComponent<PauseState>();
  manager.AddComponent<PauseControl>();
  manager.AddComponent<GameFlowStates>();
  manager.AddComponent<LevelManager>();
  manager.AddComponent<DevCodeManager>();

  // Filled by push_back because an initializer list would have to copy the unique_ptr, which
  // cannot be copied.
  std::vector<std::unique_ptr<engine::Object>> roots;
  roots.push_back(std::move(root));
  return roots;
}

std::vector<engine::SceneEntry> GameBuildList() {
  // The entries name the builders without calling them, so no object is made here.
  return {{"Preload", BuildPreloadScene}, {"Game", BuildGameScene}};
}

}  // namespace vorn
