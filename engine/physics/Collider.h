#pragma once
// The base of every collider. A collider belongs to the nearest enabled
// Rigidbody on its object or above it; without one it is static. Its shape is
// built by the concrete type at the object's world scale; `center` offsets it
// in the object's local space.
//
// A collider takes part in the simulation while it is enabled and its object
// is active: disabling, deactivating or destroying it removes it at once and
// silently (no exit callbacks); enabling it again starts fresh (enter again).
//
// Shape values (center, size, radius, trigger flag, material...) are plain
// fields for content and reading. Edits through the setters are seen by the
// very next query; plain field edits by the next step.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class ShapePool;

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{0};
  // Shared between colliders; none = PhysicsMaterial defaults.
  std::shared_ptr<PhysicsMaterial> material;

  void SetTrigger(bool trigger);
  void SetCenter(const Vec3& c);
  void SetMaterial(std::shared_ptr<PhysicsMaterial> m);

  // The body this collider belongs to while it is in the simulation.
  Rigidbody* AttachedRigidbody() const;
  // World-space axis-aligned bounds of the shape at the object's current pose.
  Bounds WorldBounds() const;
  // Part of the running simulation (enabled, active, a world exists).
  bool InSimulation() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  // Values that shape the collision shape; a change rebuilds it.
  using ShapeKey = std::array<float, 8>;

 protected:
  // A shape at world `scale`, centred on the collider's centre. `convex` asks
  // for a shape a moving body can carry, `pool` spare memory for it. nullptr:
  // nothing to collide with.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool convex,
                                                       ShapePool& pool) const = 0;
  virtual ShapeKey Key() const = 0;
  // Setters call this so the world re-checks before its next query.
  void NoteEdit();

 private:
  friend class PhysicsWorld;

  enum class Mode : uint8_t { None, Static, Follower, Child };

  PhysicsWorld* world_ = nullptr;
  uint32_t serial_ = 0;  // registration serial: orders events, names pairs
  size_t slot_ = 0;      // index in the world's collider list
  bool warnedNoWorld_ = false;
  Mode mode_ = Mode::None;
  Rigidbody* body_ = nullptr;  // resolved owner body (Follower/Child)
  int childIndex_ = -1;        // index in the body's shape
  bool resolveStale_ = false;  // moved within its body: which body owns it is asked again
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // Static and Follower modes
  // What the current shape and placement were made from.
  ShapeKey builtKey_{};
  Vec3 builtScale_{0};
  bool builtConvex_ = false;
  bool builtTrigger_ = false;
  float builtFriction_ = -1, builtBounce_ = -1;
  uint64_t chainVersion_ = ~0ull;  // transform versions the placement was made from
  uint64_t moveSeen_ = 0;          // Transform::TakeMove, for the placement
  uint64_t followSeen_ = 0;        // and for the pose riding on a body
  uint32_t moveSlot_ = ~0u;        // the world's MoveList slot of its transform
  bool moved_ = false;             // its transform moved since the world last pushed it
};

}  // namespace engine
