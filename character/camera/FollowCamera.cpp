/*
 * Eases an object towards a goal pose worked out afresh each frame from the target's drawn pose.
 * The subclass supplies the point through GoalPosition; LateUpdate aims the goal object from
 * there, then moves its own object part of the way. Without the goal object that Awake makes,
 * LateUpdate does nothing.
 */
#include "character/camera/FollowCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/render/DrawPoses.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

void FollowCamera::Awake() {
  engine::Object& goal = GetRuntime().CreateObject(GetObject().Name() + " Goal");
  goal.GetTransform().SetParent(&GetObject().GetTransform(), true);
  targetTransform = &goal;
}

void FollowCamera::LateUpdate() {
  if (!target || !targetTransform) return;
  const engine::BodyPose followed = engine::DrawnPose(GetRuntime(), target->GetTransform());
  engine::Transform& goal = targetTransform->GetTransform();
  const engine::Vec3 goalPosition = GoalPosition(followed);
  // Skips the whole frame: a NaN written to this object's pose would carry into every later one,
  // since each eases from the last.
  if (!engine::math::IsFinite(goalPosition)) return;
  goal.SetPosition(goalPosition);
  goal.LookAt(followed.position, engine::math::kUp);
  goal.Rotate(engine::math::kRight, rotation.x, engine::Space::Self);
  goal.Rotate(engine::math::kUp, rotation.y, engine::Space::Self);
  goal.Rotate(engine::math::kForward, rotation.z, engine::Space::Self);
  // Read before moving: the goal is a child of this object.
  const engine::Quat goalRotation = goal.Rotation();

  engine::Transform& own = GetObject().GetTransform();
  const engine::VirtualCamera* camera = GetObject().GetComponent<engine::VirtualCamera>();
  if (camera && camera->JustEnabled()) {
    own.SetPositionAndRotation(goalPosition, goalRotation);
    return;
  }
  // Damping 6 at 1/60 s covers 0.1 of the gap; from 60 up the clamp gives 1, which lands on the
  // goal without overshooting.
  const float dt = GetRuntime().GetTime().deltaTime;
  const engine::Vec3 position = own.Position();
  const engine::Quat turned = engine::math::Slerp(own.Rotation(), goalRotation,
                                                  engine::math::Clamp01(rotationDamping * dt));
  own.SetPositionAndRotation(
      position + (goalPosition - position) * engine::math::Clamp01(positionDamping * dt), turned);
}

}  // namespace vorn
