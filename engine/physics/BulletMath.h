#pragma once
// Conversions between the engine's math types and Bullet's (the same numbers:
// both use the same rotation conventions on the same axes).

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Transform& t) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}
inline btTransform Pose(const Transform& t, const Vec3& localPoint) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(localPoint)));
}

// A shape is built at the object's world scale, sign dropped.
inline Vec3 AbsScale(const Transform& t) {
  return glm::abs(t.LossyScale());
}

// Flags kept in a collision object's user index.
enum ObjectFlags : int {
  kOnBody = 1,       // belongs to a body (dynamic or kinematic)
  kDynamic = 2,      // a dynamic body
  kTrigger = 4,      // a trigger collider
  kIsRigidbody = 8,  // the user pointer is a Rigidbody (else a Collider)
};

}  // namespace engine::physics_detail
