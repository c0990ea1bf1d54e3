#pragma once
// Marks a gun upgrade area: the HUD offers the gun upgrade while the character is inside.
// On creation its object's collider becomes a trigger; the character
// recognises the volume by this component.

#include "core/TriggerVolume.h"
#include "engine/scene/Component.h"

namespace vorn {

class GunUpgradeAreaTrigger : public engine::Component {
  ENGINE_COMPONENT(GunUpgradeAreaTrigger)

 public:
  void Awake() override { MakeFirstColliderTrigger(GetObject()); }
};

}  // namespace vorn
