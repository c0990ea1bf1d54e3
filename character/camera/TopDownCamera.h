#pragma once
// Follows the target from a fixed world offset: the goal does not turn with
// the target.

#include "character/camera/FollowCamera.h"

namespace vorn {

class TopDownCamera : public FollowCamera {
  ENGINE_COMPONENT(TopDownCamera)

 protected:
  engine::Vec3 GoalPosition(const engine::BodyPose& target) const override;
};

}  // namespace vorn
