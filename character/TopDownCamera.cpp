/*
 * Places the camera goal at a fixed world offset, so the target's turning does not move it.
 */
#include "character/TopDownCamera.h"

#include "engine/scene/Transform.h"

namespace vorn {

engine::Vec3 TopDownCamera::GoalPosition(const engine::Transform& target) const {
  return target.Position() + offset;
}

}  // namespace vorn
