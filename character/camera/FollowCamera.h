#pragma once
// What the two follow behaviours of the game camera share: every frame a goal
// object (made at creation, a child of this object) is put at a point defined
// relative to the target, turned to look at the target (world up as up, or
// world forward when the target lies straight below or above) and then by
// `rotation` about its own right, up and forward axes in that order, each
// turn about the axes as the previous one left them. This object then covers
// the fraction damping × frame time of the remaining gap, so the smoothing
// depends on the frame rate. On the first frame of a virtual camera beside it
// that has just been switched on, this object goes to the goal at once: the
// pose it kept from when it was last on says nothing about where the target
// is now.
//
// The target is followed where it is drawn, not where it was simulated: a
// body that interpolates is drawn between physics steps, and a camera held to
// its stepped pose would move at the step rate while the body glides, so the
// picture would judder.
//
// Runs in LateUpdate, after the target has moved and before the camera brain
// reads the camera.

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class FollowCamera : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;

  engine::Ref<engine::Object> target;
  engine::Vec3 offset{0};
  engine::Vec3 rotation{0};  // degrees
  float positionDamping = 0;
  float rotationDamping = 0;
  engine::Ref<engine::Object> targetTransform;

 protected:
  // The goal point for a target drawn at `target`.
  virtual engine::Vec3 GoalPosition(const engine::BodyPose& target) const = 0;
};

}  // namespace vorn
