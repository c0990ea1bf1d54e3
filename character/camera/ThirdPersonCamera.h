#pragma once
// Follows the target from an offset in the target's own axes, so the goal
// turns with it: behind and above for a negative z and a positive y.

#include "character/camera/FollowCamera.h"

namespace vorn {

class ThirdPersonCamera : public FollowCamera {
  ENGINE_COMPONENT(ThirdPersonCamera)

 public:
  engine::Object* Target() const { return target.Get(); }
  void SetTarget(engine::Object* value) { target = value; }

 protected:
  engine::Vec3 GoalPosition(const engine::BodyPose& target) const override;
};

}  // namespace vorn
