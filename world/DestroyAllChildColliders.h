#pragma once
// On creation, destroys every collider on its object and everything below it.

#include "engine/scene/Component.h"

namespace vorn {

class DestroyAllChildColliders : public engine::Component {
  ENGINE_COMPONENT(DestroyAllChildColliders)

 public:
  void Awake() override;
};

}  // namespace vorn
