/*
 * Takes one variant with the runtime's random generator and hands it to the Animator beside it,
 * once, on waking. An empty list, a missing Animator or an empty slot is logged as an error and
 * leaves the animator's controller as it was.
 */
#include "world/RandomAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void RandomAnimatorController::Awake() {
  const std::string& name = GetObject().Name();
  if (controllerVariants.empty()) {
    engine::Log::Error("RandomAnimatorController on '" + name + "' has no controller variants");
    return;
  }
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) {
    engine::Log::Error("RandomAnimatorController on '" + name + "' has no Animator beside it");
    return;
  }
  const int count = static_cast<int>(controllerVariants.size());
  // The pick is used as an index, so it relies on Range leaving out its upper bound: 3 variants
  // give 0, 1 or 2.
  const int pick = GetRuntime().GetRandom().Range(0, count);
  const auto& variant = controllerVariants[static_cast<size_t>(pick)];
  if (!variant) {
    engine::Log::Error("RandomAnimatorController on '" + name + "': variant " +
                       std::to_string(pick) + " is empty");
    return;
  }
  animator->SetController(variant);
}

}  // namespace vorn
