#pragma once
// Holds this object's body to `connectedBody` (or to the world when none) at
// `anchor` (this object's local space). The joint turns freely within a cone
// of `swingLimit1`/`swingLimit2` degrees around `axis` (local) and twists
// about it by at most `twistLimit` degrees either way. The rest pose is the
// pose of the two bodies when the joint is made.

#include <memory>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

class btConeTwistConstraint;

namespace engine {

class ConeTwistJoint : public Component {
  ENGINE_COMPONENT(ConeTwistJoint)
 public:
  ConeTwistJoint();
  ConeTwistJoint(const ConeTwistJoint& other);
  ~ConeTwistJoint() override;

  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};
  float swingLimit1 = 30;
  float swingLimit2 = 30;
  float twistLimit = 20;

  // Joined in the running simulation.
  bool Connected() const { return constraint_ != nullptr; }

  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  size_t slot_ = 0;
  bool warnedNoWorld_ = false;
  std::unique_ptr<btConeTwistConstraint> constraint_;
  Rigidbody* bodyA_ = nullptr;
  Rigidbody* bodyB_ = nullptr;
};

}  // namespace engine
