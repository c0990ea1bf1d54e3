/*
 * Looks at the tag of the touching collider's own object and keeps no count, so every tagged
 * collider raises events.
 */
#include "world/TriggerRelay.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

void TriggerRelay::OnTriggerEnter(engine::Collider& other) {
  if (other.GetObject().CompareTag(kPlayerTag)) onTriggerEnter.Invoke();
}

void TriggerRelay::OnTriggerExit(engine::Collider& other) {
  if (other.GetObject().CompareTag(kPlayerTag)) onTriggerExit.Invoke();
}
