#pragma once
// Marks an oxygen area: inside it the character regains oxygen instead of losing it.
// On creation its object's collider becomes a trigger; the character
// recognises the volume by this component.

#include "core/TriggerVolume.h"
#include "engine/scene/Component.h"

namespace vorn {

class OxygenAreaTrigger : public engine::Component {
  ENGINE_COMPONENT(OxygenAreaTrigger)

 public:
  void Awake() override { MakeFirstColliderTrigger(GetObject()); }
};

}  // namespace vorn
