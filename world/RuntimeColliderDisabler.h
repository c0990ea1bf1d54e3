#pragma once
// On creation, takes its object and everything below it out of the physics:
// bodies turn kinematic and colliders are disabled (a decorative copy of a
// physical object). Declared outside the game's namespace, like the content
// that names it.

#include "engine/scene/Component.h"

class RuntimeColliderDisabler : public engine::Component {
  ENGINE_COMPONENT(RuntimeColliderDisabler)

 public:
  void Awake() override;
};
