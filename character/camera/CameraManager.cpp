/*
 * Answers flow events by changing which camera object is active, then watches the brain to learn
 * when the picture has caught up. SwitchToCamera swaps the active object at once and records where
 * the transition leads from and to; Update later raises onTransitionComplete when the camera left
 * behind is no longer live. Awake has to come first, as it fills `cameras` and attaches the
 * listeners.
 */
#include "character/camera/CameraManager.h"

#include "core/GameEvents.h"
#include "engine/camera/CameraBrain.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void CameraManager::Awake() {
  for (const auto* camera :
       {&cameraData.mainMenu, &cameraData.game, &cameraData.lost, &cameraData.won})
    cameras.push_back(*camera);
  // A missing camera is reported but keeps its empty slot in `cameras`, so Update has to test for
  // null as well.
  for (const auto& camera : cameras) {
    if (!camera) {
      engine::Log::Error("CameraManager on '" + GetObject().Name() +
                         "' is missing one of its four cameras");
      continue;
    }
    camera->GetObject().SetActive(false);
    camera->priority = kCameraPriority;
  }
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onLevelGenerationComplete.AddListener(
        {this, &CameraManager::OnLevelGenerationComplete});
    events->onMainMenuFirstTouchReceived.AddListener(
        {this, &CameraManager::OnMainMenuFirstTouchReceived});
    events->onGameLost.AddListener({this, &CameraManager::OnGameLost});
    events->onGameWonStateEntered.AddListener({this, &CameraManager::OnGameWonStateEntered});
  } else {
    engine::Log::Error("CameraManager on '" + GetObject().Name() + "' finds no GameEvents");
  }
}

void CameraManager::SwitchToCamera(engine::VirtualCamera* camera) {
  if (!camera) {
    engine::Log::Error("CameraManager on '" + GetObject().Name() + "': no camera to switch to");
    return;
  }
  isTransitioning = true;
  // Null on the first switch: a null camera is never live, so the next Update reports completion.
  transitioningFromCamera = currentlyActiveCamera;
  transitionedToCamera = camera;
  // Switching to the current camera makes it both ends of the transition, so completion waits
  // until it stops being live.
  if (camera->GetObject().ActiveSelf()) return;
  if (currentlyActiveCamera) currentlyActiveCamera->GetObject().SetActive(false);
  camera->GetObject().SetActive(true);
  currentlyActiveCamera = camera;
}

void CameraManager::Update() {
  for (const auto& camera : cameras) {
    if (!camera || IsLive(camera.Get()) || camera == currentlyActiveCamera) continue;
    camera->GetObject().SetActive(false);
  }
  // A further switch during a blend overwrites both ends, so only the latest destination is
  // reported.
  if (isTransitioning && !IsLive(transitioningFromCamera.Get())) {
    isTransitioning = false;
    onTransitionComplete.Invoke(transitionedToCamera.Get());
    transitioningFromCamera = nullptr;
    transitionedToCamera = nullptr;
  }
}

bool CameraManager::IsLive(const engine::VirtualCamera* camera) const {
  engine::CameraBrain* brain = Brain();
  return camera && brain && brain->IsLive(*camera);
}

// Looks on the main camera's object first, then through the scene. The result is cached, and a
// failed search is repeated on the next call.
engine::CameraBrain* CameraManager::Brain() const {
  if (brain_) return brain_.Get();
  if (mainCamera) brain_ = mainCamera->GetObject().GetComponent<engine::CameraBrain>();
  if (!brain_) brain_ = GetRuntime().FindObjectOfType<engine::CameraBrain>();
  return brain_.Get();
}

void CameraManager::OnLevelGenerationComplete() {
  SwitchToCamera(cameraData.MainMenu());
}
void CameraManager::OnMainMenuFirstTouchReceived() {
  SwitchToCamera(cameraData.Game());
}
void CameraManager::OnGameLost() {
  SwitchToCamera(cameraData.Lost());
}
void CameraManager::OnGameWonStateEntered() {
  SwitchToCamera(cameraData.Won());
}

}  // namespace vorn
