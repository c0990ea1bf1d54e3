/*
 * A roll between 0 and 100 that falls below the chance destroys the object; the component goes
 * either way.
 */
#include "world/RandomDestroy.h"

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void RandomDestroy::Awake() {
  engine::Runtime& rt = GetRuntime();
  if (rt.GetRandom().Range(0.0f, 100.0f) < percentageChanceToDestroy) rt.Destroy(GetObject());
  rt.Destroy(*this);
}

}  // namespace vorn
