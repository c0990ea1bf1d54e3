/*
 * Passes its own object to MakeFirstColliderTrigger once, when it wakes.
 */
#include "world/SingleMeshTrigger.h"

#include "core/TriggerVolume.h"

namespace vorn {

void SingleMeshTrigger::Awake() {
  MakeFirstColliderTrigger(GetObject());
}

}  // namespace vorn
