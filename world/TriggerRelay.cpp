/*
 * Tests the tag on the collider's own object and keeps no count, so each matching callback invokes
 * its list again.
 */
#include "world/TriggerRelay.h"

#include "core/Tags.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

void TriggerRelay::OnTriggerEnter(engine::Collider& other) {
  if (other.GetObject().CompareTag(vorn::kPlayerTag)) onTriggerEnter.Invoke();
}

void TriggerRelay::OnTriggerExit(engine::Collider& other) {
  if (other.GetObject().CompareTag(vorn::kPlayerTag)) onTriggerExit.Invoke();
}
