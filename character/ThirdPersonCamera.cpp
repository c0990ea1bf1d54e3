/*
 * Places the camera goal by an offset along the target's own axes, so it swings round as the
 * target turns.
 */
#include "character/ThirdPersonCamera.h"

#include "engine/scene/Transform.h"

namespace vorn {

engine::Vec3 ThirdPersonCamera::GoalPosition(const engine::Transform& target) const {
  return target.Position() + target.Right() * offset.x + target.Up() * offset.y +
         target.Forward() * offset.z;
}

}  // namespace vorn
