#pragma once
// Makes the first collider on its object a trigger, on creation.

#include "engine/scene/Component.h"

namespace vorn {

class SingleMeshTrigger : public engine::Component {
  ENGINE_COMPONENT(SingleMeshTrigger)

 public:
  void Awake() override;
};

}  // namespace vorn
