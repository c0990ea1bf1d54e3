#pragma once
// A camera the brain can make live: its object's world pose and its lens.
// Follow and aim belong to the game's own components, which move the object.
// It takes part only while it is enabled and its object is active.
//
// A camera switched on carries the pose it had when it last went off (or its
// authored one), which may be anywhere by now. Until the camera brain has
// seen one frame of it, JustEnabled() tells the components that move it to
// put it at their goal at once instead of easing there from that pose; a
// blend into it then starts towards the right picture. Swapping those
// components while the camera stays on still eases.

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera : public Component {
  ENGINE_COMPONENT(VirtualCamera)
 public:
  // Among the active cameras the highest priority is live; ties go to the one
  // activated most recently.
  int priority = 10;
  Lens lens;

  void OnEnable() override;
  void OnValidate() override;

  bool JustEnabled() const { return justEnabled_; }
  // The brain's note that a frame with this camera on is over.
  void EndFirstFrame() { justEnabled_ = false; }

 private:
  bool justEnabled_ = false;
};

}  // namespace engine
