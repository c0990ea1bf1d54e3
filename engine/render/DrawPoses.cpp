#include "engine/render/DrawPoses.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

Mat4 RigidMatrix(const BodyPose& p) {
  return math::Trs(p.position, p.rotation, Vec3(1));
}

enum class Drawn { WithParent, AtTransform, Moved };

// How `b` is drawn; for Moved, `correction` takes the rigid motion from its
// simulated pose to its drawn one. A kinematic body that does not interpolate
// rides with its parent: only a body simulated on its own is a barrier.
Drawn DrawnAt(const Rigidbody& b, float fraction, Mat4& correction) {
  if (!b.InSimulation()) return Drawn::WithParent;
  const Rigidbody::StepPoses* poses = b.interpolate ? b.LastStepPoses() : nullptr;
  const Transform& t = b.GetTransform();
  const BodyPose now{t.Position(), t.Rotation()};
  if (!poses || poses->last != now || poses->previous == poses->last)
    return poses || !b.isKinematic ? Drawn::AtTransform : Drawn::WithParent;
  const BodyPose drawn = InterpolatePose(poses->previous, poses->last, fraction);
  correction = RigidMatrix(drawn) * glm::inverse(RigidMatrix(now));
  return Drawn::Moved;
}

BodyPose Corrected(const Mat4& c, const Transform& t) {
  return {math::TransformPoint(c, t.Position()), math::Normalize(glm::quat_cast(c) * t.Rotation())};
}

}  // namespace

BodyPose InterpolatePose(const BodyPose& from, const BodyPose& to, float t) {
  return {math::Lerp(from.position, to.position, t), math::Slerp(from.rotation, to.rotation, t)};
}

void DrawPoses::Gather(const Runtime& rt) {
  corrections_.clear();
  moved_ = false;
  const PhysicsWorld* world = rt.GetModule<PhysicsWorld>();
  if (!world) return;
  const float fraction = world->StepFraction();
  rt.ForEachOfType<Rigidbody>([&](const Rigidbody& b) {
    Mat4 correction(1);
    const Drawn drawn = DrawnAt(b, fraction, correction);
    if (drawn == Drawn::WithParent) return;
    corrections_.emplace_back(&b.GetTransform(), correction);
    if (drawn == Drawn::Moved) moved_ = true;
  });
  std::sort(corrections_.begin(), corrections_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

const Mat4* DrawPoses::CorrectionFor(const Transform& t) const {
  if (!moved_) return nullptr;
  for (const Transform* at = &t; at; at = at->Parent()) {
    auto it = std::lower_bound(corrections_.begin(), corrections_.end(), at,
                               [](const auto& e, const Transform* key) { return e.first < key; });
    if (it != corrections_.end() && it->first == at) return &it->second;
  }
  return nullptr;
}

Mat4 DrawPoses::WorldMatrix(const Transform& t) const {
  const Mat4* c = CorrectionFor(t);
  return c ? *c * t.LocalToWorldMatrix() : t.LocalToWorldMatrix();
}

BodyPose DrawPoses::Pose(const Transform& t) const {
  const Mat4* c = CorrectionFor(t);
  if (!c) return {t.Position(), t.Rotation()};
  return Corrected(*c, t);
}

BodyPose DrawnPose(const Runtime& rt, const Transform& t) {
  const BodyPose at{t.Position(), t.Rotation()};
  const PhysicsWorld* world = rt.GetModule<PhysicsWorld>();
  if (!world) return at;
  // Only the bodies above `t` count, so this reads its own chain instead of
  // gathering every body (it runs each frame beside the renderer's gathering).
  for (const Transform* p = &t; p; p = p->Parent()) {
    const Rigidbody* b = p->GetObject().GetComponent<Rigidbody>();
    if (!b) continue;
    Mat4 correction(1);
    const Drawn drawn = DrawnAt(*b, world->StepFraction(), correction);
    if (drawn == Drawn::AtTransform) return at;
    if (drawn == Drawn::Moved) return Corrected(correction, t);
  }
  return at;
}

}  // namespace engine
