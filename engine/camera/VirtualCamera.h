#pragma once
// A camera the brain can make live: its object's world pose and its lens.
// Follow and aim belong to the game's own components, which move the object.
// It takes part only while it is enabled and its object is active.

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
};

}  // namespace engine
