/*
 * Puts an animator back on the configured default controller whenever a state carrying this
 * behaviour is left.
 */
#include "character/AttackAnimStateBehavior.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"

namespace vorn {

void AttackAnimStateBehavior::OnStateExit(engine::Animator& animator,
                                          const engine::AnimatorStateInfo& /*info*/) {
  animator.SetController(defaultAttackAnimatorController);
}

void AttackAnimStateBehavior::OnValidate() {
  // Validation only reports and changes nothing; the asset path in the message tells which
  // behaviour needs its field filled.
  if (defaultAttackAnimatorController) return;
  engine::Log::Error("AttackAnimStateBehavior '" + std::string(Path()) +
                     "' has no defaultAttackAnimatorController");
}

}  // namespace vorn
