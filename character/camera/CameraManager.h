#pragma once
// Switches between the four virtual cameras of a level (main menu, game,
// lost, won) in answer to the flow events, and reports when the blend to a
// new camera has finished: in the first per-frame step after the previous
// camera has stopped being live. The camera brain on the main camera does
// the blending; this only activates and deactivates the cameras' objects.
// All four share one priority, so the active one is the one shown.

#include <memory>
#include <vector>

#include "core/EventWrapper.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CameraBrain;
}

namespace vorn {

class CameraManager : public engine::Component {
  ENGINE_COMPONENT(CameraManager)

 public:
  static constexpr int kCameraPriority = 10;

  struct CameraDataClass {
    engine::Ref<engine::VirtualCamera> mainMenu;
    engine::Ref<engine::VirtualCamera> game;
    engine::Ref<engine::VirtualCamera> lost;
    engine::Ref<engine::VirtualCamera> won;

    engine::VirtualCamera* MainMenu() const { return mainMenu.Get(); }
    engine::VirtualCamera* Game() const { return game.Get(); }
    engine::VirtualCamera* Lost() const { return lost.Get(); }
    engine::VirtualCamera* Won() const { return won.Get(); }
  };

  void Awake() override;
  void Update() override;

  const CameraDataClass& CameraData() const { return cameraData; }
  void SwitchToCamera(engine::VirtualCamera* camera);

  void OnLevelGenerationComplete();
  void OnMainMenuFirstTouchReceived();
  void OnGameLost();
  void OnGameWonStateEntered();

  // Live: the brain's active camera or part of a blend in progress. Without a
  // brain nothing is live.
  bool IsLive(const engine::VirtualCamera* camera) const;

  engine::Ref<engine::Camera> mainCamera;
  std::shared_ptr<engine::Material> skybox;
  CameraDataClass cameraData;
  // Raised with the camera reached when a blend has finished.
  EventWrapper<engine::VirtualCamera*> onTransitionComplete;

  std::vector<engine::Ref<engine::VirtualCamera>> cameras;
  bool isTransitioning = false;
  engine::Ref<engine::VirtualCamera> transitioningFromCamera;
  engine::Ref<engine::VirtualCamera> transitionedToCamera;
  engine::Ref<engine::VirtualCamera> currentlyActiveCamera;

 private:
  engine::CameraBrain* Brain() const;
  mutable engine::Ref<engine::CameraBrain> brain_;
};

}  // namespace vorn
