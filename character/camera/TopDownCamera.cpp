/*
 * Adds the offset in world axes, ignoring the target's rotation.
 */
#include "character/camera/TopDownCamera.h"

namespace vorn {

engine::Vec3 TopDownCamera::GoalPosition(const engine::BodyPose& target) const {
  return target.position + offset;
}

}  // namespace vorn
