#pragma once
// The interact button: shown exactly while the player character is inside at
// least one interactable trigger; a click activates each of them once.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiButton.h"

namespace vorn {

class InteractableTrigger;
class PlayerCharacter;

class InteractButtonUI : public engine::Component {
  ENGINE_COMPONENT(InteractButtonUI)

 public:
  void Awake() override;

  // Listeners.
  void OnPlayerInteractableTriggerEntered(InteractableTrigger* trigger);
  void OnPlayerInteractableTriggerExited(InteractableTrigger* trigger);
  void OnInteractButtonClicked();

  engine::Ref<PlayerCharacter> playerCharacter;
  engine::Ref<engine::Object> interactButtonUI;
  engine::Ref<engine::UiButton> interactButton;
  // Each at most once, in the order entered.
  std::vector<engine::Ref<InteractableTrigger>> currentInteractableTriggers;

 private:
  void ShowButton(bool shown);
};

}  // namespace vorn
