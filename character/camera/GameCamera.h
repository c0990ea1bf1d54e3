#pragma once
// Chooses the follow behaviour of the game camera from the settings' camera
// type, and swaps the two at run time (an authored control may call
// ToggleCameraType). The same setting picks the character's steering scheme,
// so the toggle writes it back to the shared settings in memory.

#include "character/camera/ThirdPersonCamera.h"
#include "character/camera/TopDownCamera.h"
#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"

namespace vorn {

class GameCamera : public SceneSingleton<GameCamera> {
  ENGINE_COMPONENT(GameCamera)

 public:
  void Awake() override;

  bool IsThirdPersonCameraEnabled() const;
  void ToggleCameraType();

  engine::Ref<TopDownCamera> topDownCamera;
  engine::Ref<ThirdPersonCamera> thirdPersonCamera;
};

}  // namespace vorn
