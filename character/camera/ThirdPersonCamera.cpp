/*
 * Turns the offset with the target: facing +x at (3, 0, 4), (0, 10, -6) gives (-3, 10, 4).
 */
#include "character/camera/ThirdPersonCamera.h"

namespace vorn {

engine::Vec3 ThirdPersonCamera::GoalPosition(const engine::BodyPose& target) const {
  const engine::Quat& r = target.rotation;
  return target.position + r * engine::math::kRight * offset.x + r * engine::math::kUp * offset.y +
         r * engine::math::kForward * offset.z;
}

}  // namespace vorn
