#pragma once
// Marks a death volume (the water around the island): the character drowns on
// entering it. On creation its object's collider becomes a trigger and is kept
// in `collider`.

#include "core/TriggerVolume.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vorn {

class DeathTrigger : public engine::Component {
  ENGINE_COMPONENT(DeathTrigger)

 public:
  void Awake() override { collider = MakeFirstColliderTrigger(GetObject()); }

  engine::Ref<engine::Collider> collider;
};

}  // namespace vorn
