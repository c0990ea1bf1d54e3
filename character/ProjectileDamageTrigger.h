#pragma once
// On an enemy's projectile: a hit on the player costs `oxygenDamage` points of
// oxygen (announced through GameEvents.onOxygenDamageDealt). Declared with
// what the character reads; the enemies issue completes it.

#include "engine/scene/Component.h"

namespace vorn {

class ProjectileDamageTrigger : public engine::Component {
  ENGINE_COMPONENT(ProjectileDamageTrigger)

 public:
  float OxygenDamage() const { return oxygenDamage; }

  // Percentage points of oxygen.
  float oxygenDamage = 0;
};

}  // namespace vorn
