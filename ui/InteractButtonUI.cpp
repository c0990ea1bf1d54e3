#include "ui/InteractButtonUI.h"

#include <algorithm>

#include "character/PlayerCharacter.h"
#include "core/EventWrapper.h"
#include "world/InteractableTrigger.h"

namespace vorn {

void InteractButtonUI::Awake() {
  if (playerCharacter) {
    playerCharacter->onInteractableTriggerEntered.AddListener(
        {this, &InteractButtonUI::OnPlayerInteractableTriggerEntered});
    playerCharacter->onInteractableTriggerExited.AddListener(
        {this, &InteractButtonUI::OnPlayerInteractableTriggerExited});
  }
  // The listener skips itself once this component is gone.
  if (interactButton)
    interactButton->onClick.AddListener(
        EventListener<>(this, &InteractButtonUI::OnInteractButtonClicked));
  ShowButton(false);
}

void InteractButtonUI::OnPlayerInteractableTriggerEntered(InteractableTrigger* trigger) {
  if (!trigger) return;
  const bool held =
      std::any_of(currentInteractableTriggers.begin(), currentInteractableTriggers.end(),
                  [trigger](const auto& entry) { return entry.Get() == trigger; });
  if (!held) currentInteractableTriggers.emplace_back(trigger);
  ShowButton(true);
}

void InteractButtonUI::OnPlayerInteractableTriggerExited(InteractableTrigger* trigger) {
  // A trigger removed with its segment never reports its exit: drop it too.
  std::erase_if(currentInteractableTriggers,
                [trigger](const auto& entry) { return !entry || entry.Get() == trigger; });
  if (currentInteractableTriggers.empty()) ShowButton(false);
}

void InteractButtonUI::OnInteractButtonClicked() {
  // A trigger's interactables may end its contact; act on the set as clicked.
  const std::vector<engine::Ref<InteractableTrigger>> triggers = currentInteractableTriggers;
  for (const engine::Ref<InteractableTrigger>& trigger : triggers)
    if (trigger) trigger->Activate();
}

void InteractButtonUI::ShowButton(bool shown) {
  if (interactButtonUI) interactButtonUI->SetActive(shown);
}

}  // namespace vorn
