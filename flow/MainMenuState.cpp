/*
 * Waits on the main menu for the first touch, announces it once, and starts play when the switch
 * to the game view has finished. The camera and screen managers report their finished transitions
 * through listeners, which only set flags. Update reads those flags and takes PlayStarted.
 */
#include "flow/MainMenuState.h"

#include "core/GameEvents.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "flow/LevelFlow.h"

namespace vorn {

void MainMenuState::Awake() {
  // Starts switched off, but the listeners below are still added.
  SetEnabled(false);
  if (cameraManager) {
    cameraManager->onTransitionComplete.AddListener(
        {this, &MainMenuState::OnCameraTransitionComplete});
  } else {
    engine::Log::Error("MainMenuState on '" + GetObject().Name() + "' has no cameraManager");
  }
  if (uiManager) {
    uiManager->onTransitionComplete.AddListener({this, &MainMenuState::OnUITransitionComplete});
  } else {
    engine::Log::Error("MainMenuState on '" + GetObject().Name() + "' has no uiManager");
  }
}

void MainMenuState::OnUITransitionComplete(UIManager::ScreenType screenType) {
  if (screenType == UIManager::ScreenType::Game) uiTransitionToGameScreenComplete = true;
  if (screenType == UIManager::ScreenType::MainMenu) uiTransitionToMainMenuScreenComplete = true;
}

void MainMenuState::OnCameraTransitionComplete(engine::VirtualCamera* transitionedToCamera) {
  engine::VirtualCamera* game = cameraManager ? cameraManager->CameraData().Game() : nullptr;
  // The null test matters: without a game camera, a null argument would otherwise compare equal
  // and count as arrival.
  if (transitionedToCamera && transitionedToCamera == game) {
    cameraTransitionToGameScreenComplete = true;
  }
}

void MainMenuState::Update() {
  const engine::Input& input = GetRuntime().GetInput();
  // Tests for a held pointer, so a press begun before the menu finished appearing still counts.
  if (input.PointerHeld() && uiTransitionToMainMenuScreenComplete && !firstTouchReceived) {
    firstTouchReceived = true;
    if (GameEvents* events = GameEvents::SceneInstance()) {
      events->onMainMenuFirstTouchReceived.Invoke();
    }
  }
  // Camera and screen may finish in either order, since each flag stays set.
  if (firstTouchReceived && cameraTransitionToGameScreenComplete &&
      uiTransitionToGameScreenComplete) {
    LevelFlow::Take(LevelTransition::PlayStarted);
  }
}

}  // namespace vorn
