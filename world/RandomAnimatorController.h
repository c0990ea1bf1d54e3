#pragma once
// On creation, gives the animator on its object one of the authored
// controller variants at random, so a crowd of props does not move in step.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class AnimatorController;
}

namespace vorn {

class RandomAnimatorController : public engine::Component {
  ENGINE_COMPONENT(RandomAnimatorController)

 public:
  // Each replaces the clips of the animator's base controller.
  std::vector<std::shared_ptr<engine::AnimatorController>> controllerVariants;

  void Awake() override;
};

}  // namespace vorn
