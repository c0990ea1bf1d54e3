#pragma once
// The main menu: waits for the main-menu screen, takes the first held touch,
// and hands over to the game state once the game screen and the game camera
// are in place. Its listeners work while it is disabled, so the transition
// flags are set before the state is entered.

#include "character/camera/CameraManager.h"
#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"
#include "ui/UIManager.h"

namespace vorn {

class MainMenuState : public SceneSingleton<MainMenuState> {
  ENGINE_COMPONENT(MainMenuState)

 public:
  void Awake() override;
  void Update() override;

  void OnCameraTransitionComplete(engine::VirtualCamera* transitionedToCamera);
  void OnUITransitionComplete(UIManager::ScreenType screenType);

  engine::Ref<CameraManager> cameraManager;
  engine::Ref<UIManager> uiManager;

  bool uiTransitionToMainMenuScreenComplete = false;
  bool uiTransitionToGameScreenComplete = false;
  bool cameraTransitionToGameScreenComplete = false;
  bool firstTouchReceived = false;
};

}  // namespace vorn
