/*
 * Clamps a joint's settings and keeps it registered with the runtime's PhysicsWorld while enabled.
 * OnEnable returns early when world_ is set; OnDisable and the destructor withdraw the joint only
 * when it is.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace engine {

ConeTwistJoint::ConeTwistJoint() = default;

// The constraint and both body pointers stay empty in the copy, which has to join through its own
// OnEnable.
ConeTwistJoint::ConeTwistJoint(const ConeTwistJoint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      swingLimit1(other.swingLimit1),
      swingLimit2(other.swingLimit2),
      twistLimit(other.twistLimit) {}

ConeTwistJoint::~ConeTwistJoint() {
  if (world_) world_->RemoveJoint(*this);
}

void ConeTwistJoint::OnValidate() {
  swingLimit1 = math::Clamp(swingLimit1, 0.0f, 180.0f);
  swingLimit2 = math::Clamp(swingLimit2, 0.0f, 180.0f);
  twistLimit = math::Clamp(twistLimit, 0.0f, 180.0f);
  // An axis of nearly zero length gives no direction to twist about, so a fixed one replaces it.
  if (math::Length(axis) < 1e-6f) axis = math::kRight;
}

void ConeTwistJoint::OnEnable() {
  if (world_) return;
  PhysicsWorld* w = GetRuntime().GetModule<PhysicsWorld>();
  if (!w) {
    if (!warnedNoWorld_) {
      Log::Error("ConeTwistJoint on '" + GetObject().Name() +
                 "': the runtime has no PhysicsWorld; it joins nothing");
    }
    warnedNoWorld_ = true;
    return;
  }
  w->AddJoint(*this);
}

void ConeTwistJoint::OnDisable() {
  if (world_) world_->RemoveJoint(*this);
}

}  // namespace engine
