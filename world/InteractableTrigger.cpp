#include "world/InteractableTrigger.h"

#include "core/TriggerVolume.h"

namespace vorn {

void InteractableTrigger::Awake() {
  MakeCollidersTrigger(GetObject());
}

void InteractableTrigger::Activate() {
  // A copy: an interactable may change the list while it acts.
  const std::vector<engine::Ref<Interactable>> targets = interactables;
  for (const engine::Ref<Interactable>& target : targets) {
    if (target) target->Interact();
  }
}

}  // namespace vorn
