#pragma once
// A volume in which the interact button is offered. Activate (the button's
// click) makes every linked interactable act, in list order; removed entries
// are skipped. Every collider on its object becomes a trigger.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/Interactable.h"

namespace vorn {

class InteractableTrigger : public engine::Component {
  ENGINE_COMPONENT(InteractableTrigger)

 public:
  void Awake() override;
  void Activate();

  std::vector<engine::Ref<Interactable>> interactables;
};

}  // namespace vorn
