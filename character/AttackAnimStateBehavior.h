#pragma once
// Attached to the states of an attack's animator controller: when an animator
// leaves such a state, it goes back to the default attack controller (a
// variant naming its base), so a special attack plays once.

#include <memory>
#include <string_view>

#include "engine/anim/StateBehaviour.h"

namespace engine {
class AnimatorController;
}

namespace vorn {

class AttackAnimStateBehavior : public engine::StateBehaviour {
 public:
  static constexpr std::string_view kTypeName = "AttackAnimStateBehavior";
  std::string_view AssetTypeName() const override { return kTypeName; }

  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  // An empty default would leave the animator without a controller.
  void OnValidate() override;

  std::shared_ptr<engine::AnimatorController> defaultAttackAnimatorController;
};

}  // namespace vorn
