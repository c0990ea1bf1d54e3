#pragma once
// On creation, destroys its object with an authored chance, then removes itself.

#include "engine/scene/Component.h"

namespace vorn {

class RandomDestroy : public engine::Component {
  ENGINE_COMPONENT(RandomDestroy)

 public:
  float percentageChanceToDestroy = 0;  // 0 to 100

  void Awake() override;
};

}  // namespace vorn
