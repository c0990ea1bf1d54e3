/*
 * Copies one randomly picked pose onto the object's local transform when it wakes. An empty list
 * is logged and changes nothing.
 */
#include "world/RandomTransform.h"

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

void RandomTransform::Awake() {
  if (transforms.empty()) {
    engine::Log::Error("RandomTransform on '" + GetObject().Name() + "' has no poses to pick from");
    return;
  }
  const int count = static_cast<int>(transforms.size());
  const TransformData& pick = transforms[GetRuntime().GetRandom().Range(0, count)];
  engine::Transform& tr = GetTransform();
  // A position with any zero component keeps the authored position.
  if (pick.position.x != 0 && pick.position.y != 0 && pick.position.z != 0) {
    tr.SetLocalPosition(pick.position);
  }
  // Rotation and scale are applied even when the position was skipped: a pose at (0, 2, 0) still
  // turns and resizes the object.
  tr.SetLocalEulerAngles(pick.rotation);
  tr.SetLocalScale(pick.scale);
}

}  // namespace vorn
