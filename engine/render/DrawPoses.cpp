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
    if (!b.InSimulation()) return;
    const Rigidbody::StepPoses* poses = b.interpolate ? b.LastStepPoses() : nullptr;
    const Transform& t = b.GetTransform();
    const BodyPose now{t.Position(), t.Rotation()};
    if (!poses || poses->last != now || poses->previous == poses->last) {
      // Drawn where it is: a barrier only matters for a body simulated on its own.
      if (poses || !b.isKinematic) corrections_.emplace_back(&t, Mat4(1));
      return;
    }
    const BodyPose drawn = InterpolatePose(poses->previous, poses->last, fraction);
    corrections_.emplace_back(&t, RigidMatrix(drawn) * glm::inverse(RigidMatrix(now)));
    moved_ = true;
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
  return {math::TransformPoint(*c, t.Position()),
          math::Normalize(glm::quat_cast(*c) * t.Rotation())};
}

BodyPose DrawnPose(const Runtime& rt, const Transform& t) {
  DrawPoses poses;
  poses.Gather(rt);
  return poses.Pose(t);
}

}  // namespace engine
