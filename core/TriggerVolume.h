#pragma once
// Turning an object's colliders into trigger volumes, for the components that
// mark a volume (oxygen areas, jump pads, interactables...).

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace vorn {

// The first collider on `object`, made a trigger; null when it has none.
inline engine::Collider* MakeFirstColliderTrigger(engine::Object& object) {
  auto* collider = object.GetComponent<engine::Collider>();
  if (collider) collider->isTrigger = true;
  return collider;
}

// Every collider on `object` (and, with `descendants`, below it).
inline void MakeCollidersTrigger(engine::Object& object, bool descendants = false) {
  auto colliders = descendants ? object.GetComponentsInChildren<engine::Collider>(true)
                               : object.GetComponents<engine::Collider>();
  for (engine::Collider* collider : colliders)
    collider->isTrigger = true;
}

}  // namespace vorn
