#pragma once
// A slow push-in for a camera that celebrates (the won camera): each time its
// object becomes active, the VirtualCamera beside it narrows its field of
// view from the authored one to `zoom` times it over `time` seconds of game
// time, easing out, so the picture keeps moving in on the character after
// the blend to that camera. Deactivated, the camera gets its authored field
// of view back.

#include "engine/camera/VirtualCamera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace vorn {

class CameraPushIn : public engine::Component {
  ENGINE_COMPONENT(CameraPushIn)

 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnValidate() override;

  // The field of view reached, as a share of the authored one (0.2..1).
  float zoom = 0.8f;
  float time = 2.5f;

 private:
  engine::Routine PushIn();

  engine::Ref<engine::VirtualCamera> camera_;
  float authoredFieldOfView_ = 0;
};

}  // namespace vorn
