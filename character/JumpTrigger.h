#pragma once
// Marks a jump pad: entering it launches the character, scaled by the pad's
// multiplier. Every collider on its object becomes a trigger.

#include "core/TriggerVolume.h"
#include "engine/scene/Component.h"

namespace vorn {

class JumpTrigger : public engine::Component {
  ENGINE_COMPONENT(JumpTrigger)

 public:
  void Awake() override { MakeCollidersTrigger(GetObject()); }

  float JumpMultiplier() const { return jumpMultiplier; }

  float jumpMultiplier = 1;
};

}  // namespace vorn
