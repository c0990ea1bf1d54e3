#pragma once
// A simulated body. Colliders on its object and below it (down to the next
// body) form its shape. Dynamic bodies write their world pose back to the
// transform after each step (also under a parent); kinematic ones follow their
// transform and push dynamic bodies out of the way.
//
// Settings are plain fields; the world applies edits before the next step.
// Live state (velocity, forces) goes through the methods.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class PhysicsWorld;
class Collider;
class ConeTwistJoint;

enum class ForceMode {
  Force,           // mass·distance/s², over the next step
  Acceleration,    // distance/s², over the next step, whatever the mass
  Impulse,         // mass·distance/s, at once: velocity changes by impulse ÷ mass
  VelocityChange,  // distance/s, at once, whatever the mass
};

enum class CollisionDetection { Discrete, Continuous };

// Axes that the simulation may not move or turn (world axes).
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A world pose as a physics step left it.
struct BodyPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  bool operator==(const BodyPose&) const = default;
};

class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& reg);

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass = 1;
  float drag = 0;  // per second: speed shrinks by 1 / (1 + drag·dt) each step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = kFreezeNone;  // RigidbodyConstraints bits
  // Drawn between its last two step poses (engine/render/DrawPoses.h); the
  // transform keeps the stepped pose.
  bool interpolate = false;
  CollisionDetection collisionDetection = CollisionDetection::Discrete;

  // Seen by the very next query (a plain field edit by the next step).
  void SetKinematic(bool kinematic);

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second about a world axis
  void SetAngularVelocity(const Vec3& w);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  void WakeUp();
  bool IsSleeping() const;
  bool InSimulation() const { return world_ != nullptr; }

  // The poses after the last two steps, recorded while `interpolate` is on.
  // Null until the body has been stepped; reset to its pose when something
  // outside the steps (Update, a callback, a teleport) moved it, so a jump is
  // never drawn as motion. FixedUpdate edits belong to the step they precede.
  struct StepPoses {
    BodyPose previous, last;
  };
  const StepPoses* LastStepPoses() const { return stepPosesKept_ ? &stepPoses_ : nullptr; }

  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class ConeTwistJoint;
  friend void RegisterPhysicsTypes(TypeRegistry&);

  Vec3 LinearFactor() const;
  Vec3 AngularFactor() const;

  PhysicsWorld* world_ = nullptr;
  size_t slot_ = 0;
  uint32_t serial_ = 0;
  bool warnedNoWorld_ = false;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> solids_;     // by child index of the body's shape
  std::vector<Collider*> followers_;  // trigger colliders riding on the body
  bool inBulletWorld_ = false;
  bool shapeDirty_ = true;
  int depth_ = 0;         // of its object in the tree: parents write back first
  bool jointed_ = false;  // jointed to a dynamic body at the last rebuild
  bool awake_ = false;    // awake after the last step
  // State kept while the body is not simulated (and pending forces).
  Vec3 velocity_{0}, angularVelocity_{0};
  Vec3 pendingForce_{0}, pendingTorque_{0};
  Vec3 stepStartVelocity_{0};  // for the relative velocity of collisions
  // What the Bullet body was set up from.
  float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1;
  bool appliedGravity_ = true, appliedKinematic_ = false;
  int appliedConstraints_ = -1;
  CollisionDetection appliedDetection_ = CollisionDetection::Discrete;
  float appliedDt_ = 0;
  uint64_t chainVersion_ = ~0ull;
  uint64_t moveSeen_ = 0;    // Transform::TakeMove
  uint32_t moveSlot_ = ~0u;  // the world's MoveList slot of its transform
  bool moved_ = false;       // its transform moved since the world last pushed it
  StepPoses stepPoses_;
  bool stepPosesKept_ = false;
  // Constraint flags as content authors them, e.g. ["FreezeRotation"]; they
  // replace `constraints` when validation finds the list changed.
  std::vector<RigidbodyConstraints> authoredConstraints_;
  int authoredBits_ = kFreezeNone;
};

}  // namespace engine
