/*
 * Filters trigger contacts by the TriggerEventActivator on the collider's own object, then keeps a
 * running count whose steps from 0 to 1 and from 1 to 0 raise the events.
 */
#include "world/TriggerEvents.h"

#include "core/TriggerVolume.h"
#include "engine/physics/Rigidbody.h"
#include "world/TriggerEventActivator.h"

namespace vorn {

void TriggerEvents::Awake() {
  MakeCollidersTrigger(GetObject(), true);
  for (engine::Rigidbody* body : GetObject().GetComponentsInChildren<engine::Rigidbody>(true))
    body->constraints = engine::kFreezeAll;
}

void TriggerEvents::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetObject().GetComponent<TriggerEventActivator>()) return;
  if (numberOfTriggerActivatorsIntersecting++ == 0) onTriggerActivatorEnter.Invoke();
}

void TriggerEvents::OnTriggerExit(engine::Collider& other) {
  if (!other.GetObject().GetComponent<TriggerEventActivator>()) return;
  // The old value is compared: going from 2 to 1 stays silent.
  if (numberOfTriggerActivatorsIntersecting-- == 1) onTriggerActivatorExit.Invoke();
}

}  // namespace vorn
