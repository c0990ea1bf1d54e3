#pragma once
// The runtime's physics: one Bullet dynamics world. Add it with
// `rt.AddModule<engine::PhysicsWorld>()`; bodies, colliders and joints find it
// through the runtime (without it they log one error line and do nothing).
//
// Each engine physics step (OnPhysicsStep, after FixedUpdate):
//   1. transforms are pushed to Bullet: only those that changed since the last
//      push or write-back (the world's MoveList names the bodies and colliders
//      whose transforms moved; their transform versions, summed up the parent
//      chain, say whether the pose really changed), so a still level costs
//      nothing;
//   2. one Bullet step of the engine's fixed step;
//   3. dynamic bodies that moved write their world pose back (parents first),
//      and bodies that interpolate note the pose they were left at;
//   4. contacts are read from the narrow phase (pairs with at least one contact
//      point, not mere bounding-box overlaps), diffed against the last step's
//      and delivered from that snapshot.
//
// Contact rules: a pair with a trigger gives trigger enter/stay/exit when at
// least one of the two belongs to a body (kinematic counts); a solid pair with
// a dynamic body gives collision enter/exit. Nothing else meets (static and
// kinematic solids pass through each other; a body's own colliders never meet
// each other). Callbacks go to every component (also disabled ones) of the
// collider's object and, when different, of its body's object, while that
// object is active and both colliders are alive. Order: by pair, pairs ordered
// by the colliders' registration order; within a pair the earlier collider's
// side first. A collider that leaves the simulation (disabled, deactivated,
// destroyed) drops its pairs without exit callbacks.
//
// Queries push transforms first, then ask Bullet. Results come in collider
// registration order (overlap) or nearest first (casts). Whether anything must
// be pushed is told by flags, not by looking: the runtime's transform edit
// count, joins and leaves, and the setters of colliders and bodies
// (SetTrigger, SetRadius, SetKinematic...). What moved is told by a MoveList
// that follows the transforms of every body and collider: a push visits the
// bodies and colliders whose transforms moved (their own edit, a parent's, a
// write-back), never the still rest of the level. A query refreshes only the
// bounds of what moved (pushed bodies and colliders, the bodies the last step
// moved), and a query with nothing changed since the last one goes straight
// to Bullet. Bodies without colliders are invisible to queries and are pushed
// by steps only. Plain field edits (content, tests) are seen by the next
// step: each step compares the colliders' shape values, trigger flags and
// materials and the bodies' settings with what was built from them, a few
// loads each with no transform read.
//
// Static colliders sleep, as Bullet keeps its static bodies, until the game
// first moves one: steps then refresh only the bounds of what is awake, and a
// static collider and a sleeping body are not collided again while neither
// moves.

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btCollisionObject;

namespace engine {

class ConeTwistJoint;

class PhysicsWorld : public RuntimeModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);
  // What queries with QueryTriggerInteraction::UseGlobal do with triggers.
  bool queriesHitTriggers = true;

  void OnFrameStart(Runtime& rt) override;
  void OnPhysicsStep(Runtime& rt, float dt) override;

  // How far the clock has gone from the last step towards the next: the time
  // since the last step over the fixed step, 0..1. Bodies that interpolate
  // are drawn this far from their previous step pose to their last one.
  float StepFraction() const;

  // Colliders touching a sphere, in registration order.
  std::vector<Ref<Collider>> OverlapSphere(
      const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Which colliders a query may report, asked before its narrow phase: a
  // collider turned down costs no contact test.
  using ColliderFilter = bool (*)(const Collider&);
  // The same into a list the caller keeps (no allocation once it has grown),
  // only the colliders `keep` (when given) accepts; returns the count.
  size_t OverlapSphere(const Vec3& center, float radius, std::vector<Ref<Collider>>& results,
                       uint32_t layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                       ColliderFilter keep = nullptr);
  // The nearest collider hit by a sphere moved from `origin` along
  // `direction` for at most `maxDistance`. Colliders the sphere already
  // touches at its start are not reported (a character casts from inside its
  // own capsule). Triggers are ignored unless asked for.
  std::optional<RaycastHit> SphereCast(
      const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
      uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  std::optional<RaycastHit> Raycast(
      const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Pushes edited transforms and settings now (steps and queries do it).
  void SyncTransforms();

  size_t ColliderCount() const { return colliders_.size(); }
  size_t BodyCount() const { return bodies_.size(); }
  btDiscreteDynamicsWorld& BulletWorld() { return *world_; }

 private:
  // Removes an item from a slot-indexed list by moving the last one into its slot.
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T& item) {
    T* last = list.back();
    list[item.slot_] = last;
    last->slot_ = item.slot_;
    list.pop_back();
  }
  friend class Collider;
  friend class Rigidbody;
  friend class ConeTwistJoint;
  struct PairFilter;
  struct QueryFilter;
  template <class Base>
  struct Filtered;
  struct OverlapCallback;
  struct SweepCallback;
  struct RayCallback;

  // Registration (components call these from OnEnable / OnDisable).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void AddJoint(ConeTwistJoint& j);
  void RemoveJoint(ConeTwistJoint& j);

  // Structure and pushing.
  void Sync(bool forQuery);
  bool QueryUpToDate() const;
  void Overlap(const Vec3& center, float radius, const QueryFilter& filter,
               std::vector<Collider*>& out);
  void RefreshMovedBounds();
  // Following transforms: the MoveList's slot of `t`, with room for its record.
  uint32_t Follow(Transform& t);
  void Unfollow(uint32_t slot);
  // Flags the bodies and colliders whose transforms moved since the last take;
  // SettleMoves hands back to the list what the push left unread.
  void TakeMoves();
  void SettleMoves();
  void ClearMoved();
  bool UnderDynamicBody(const Object& o) const;
  bool UnderJoinedBody(const Collider& c) const;
  // A body without colliders: queries cannot see it.
  static bool Unseen(const Rigidbody& b) { return b.solids_.empty() && b.followers_.empty(); }
  // A body whose Bullet pose nothing reads until the next rebuild (which
  // pushes every body first): unseen by queries and, kinematic and jointed to
  // no dynamic body, by steps too.
  static bool Idle(const Rigidbody& b, bool forQuery) {
    if (!Unseen(b)) return false;
    return forQuery || (b.isKinematic && b.appliedKinematic_ && !b.jointed_);
  }
  // Setters of colliders and bodies call this.
  void MarkEdited() { settingsEdited_ = true; }
  bool CheckFields(Collider& c);
  void CheckCollider(Collider& c, bool fields);
  void PushBody(Rigidbody& b, bool forQuery);
  void ApplyPending(Rigidbody& b);
  void Rebuild();
  Rigidbody* ResolveBody(const Collider& c) const;
  void DetachCollider(Collider& c);
  void PlaceCollider(Collider& c);
  bool RefreshShape(Collider& c, bool convex);
  void BuildBody(Rigidbody& b);
  void RemoveBodyFromBullet(Rigidbody& b);
  void ApplySettings(Rigidbody& b);
  void ApplyMassProps(Rigidbody& b);
  void PushFollowers(Rigidbody& b, bool forQuery);
  void BuildJoint(ConeTwistJoint& j);
  void DropJoint(ConeTwistJoint& j);
  void WriteBack();
  void RecordStepPoses();
  void ForgetMovedStepPoses();
  void ApplyMaterial(Collider& c, btCollisionObject& o);

  // Contacts.
  struct Pair {
    uint64_t key;  // (lower serial << 32) | higher serial
    Collider* a;   // lower serial
    Collider* b;
    bool trigger;
    int manifold;  // one of the pair's manifolds (this step), -1 if none
  };
  struct Event {
    enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind;
    Ref<Collider> a, b;
    Vec3 relativeVelocity{0};            // a's velocity minus b's
    std::vector<ContactPoint> contacts;  // normals from b towards a
  };
  void CollectPairs();
  void DiffPairs();
  void Deliver(Runtime& rt);
  void DeliverSide(Runtime& rt, const Event& e, bool sideA);
  void Snapshot(Event& e, const Pair& p);
  bool IsRemoved(uint32_t serial) const;
  Collider* ResolveCollider(const btCollisionObject* o, int childIndex) const;
  bool Accepts(const Collider* c, uint32_t layerMask, QueryTriggerInteraction t) const;

  static uint64_t ChainVersion(const Object* o, const Object* stopAt);

  Vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<ShapePool> pool_;  // spare shapes and objects of colliders

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Rigidbody*> writeOrder_;  // dynamic bodies, parents first
  std::vector<ConeTwistJoint*> joints_;
  // Objects of the bodies that joined since the last rebuild: the colliders
  // at or below them may belong to them now.
  std::vector<const Object*> joinedBodies_;
  uint32_t nextSerial_ = 1;
  bool structureDirty_ = false;
  bool pushNeeded_ = false;        // a step left edits the next query must push
  bool movedBoundsStale_ = false;  // the bounds of the bodies written back after a step
  bool settingsEdited_ = false;    // a setter changed a collider or body
  // Something a query sees moves when a dynamic body is written back (a
  // kinematic body with colliders below it): steps then end with a full push
  // before the next query.
  bool writeBackMovesOthers_ = false;
  // The runtime's transform edit count at the last full push (none yet: ~0).
  const Runtime* runtime_ = nullptr;
  uint64_t syncedEdits_ = ~0ull;
  float lastDt_ = 0.02f;

  // Which transforms moved: by MoveList slot, the bodies and colliders on
  // each followed transform; the colliders flagged moved, in no order.
  MoveList moves_;
  struct Followed {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
  };
  std::vector<Followed> followed_;
  std::vector<uint32_t> movedSlots_;
  std::vector<Collider*> movedColliders_;
  int unfollowed_ = 0;  // bodies and colliders another MoveList follows

  std::vector<Pair> pairs_, previous_;
  std::vector<uint32_t> removedSerials_;
  std::vector<Event> events_;
  std::vector<Collider*> scratch_;
  std::vector<Collider*> castStart_;
};

}  // namespace engine
