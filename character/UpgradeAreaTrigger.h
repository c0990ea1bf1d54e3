#pragma once
// Marks an upgrade area: the HUD offers the backpack upgrade while the character is inside.
// On creation its object's collider becomes a trigger; the character
// recognises the volume by this component.

#include "core/TriggerVolume.h"
#include "engine/scene/Component.h"

namespace vorn {

class UpgradeAreaTrigger : public engine::Component {
  ENGINE_COMPONENT(UpgradeAreaTrigger)

 public:
  void Awake() override { MakeFirstColliderTrigger(GetObject()); }
};

}  // namespace vorn
