#pragma once
// On an enemy's projectile: each new solid collision with the player (a
// collider tagged "Player") costs `oxygenDamage` points of oxygen, announced
// through GameEvents.onOxygenDamageDealt. The projectile flies on; its
// template decides when it ends.

#include "engine/scene/Component.h"

namespace vorn {

class ProjectileDamageTrigger : public engine::Component {
  ENGINE_COMPONENT(ProjectileDamageTrigger)

 public:
  float OxygenDamage() const { return oxygenDamage; }

  void OnCollisionEnter(engine::Collision& collision) override;

  // Percentage points of oxygen.
  float oxygenDamage = 0;
};

}  // namespace vorn
