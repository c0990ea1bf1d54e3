// The physics world: overlap, sphere cast and raycast.
//
// Every query filters Bullet objects at the broadphase (`needsCollision`), so
// what it cannot report never reaches the narrow phase: a cast from inside the
// character's capsule skips the capsule before Bullet computes a sweep from
// inside it. Callbacks hold plain pointers; a query allocates nothing of its
// own beyond its result.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/physics/BulletMath.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

bool PhysicsWorld::Accepts(const Collider* c, uint32_t layerMask, QueryTriggerInteraction t) const {
  if (!c) return false;
  int layer = c->GetObject().Layer();
  if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return false;
  if (!c->builtTrigger_) return true;
  if (t == QueryTriggerInteraction::UseGlobal) return queriesHitTriggers;
  return t == QueryTriggerInteraction::Collide;
}

// What one query reports: its layers, its trigger choice, the caller's own
// filter and the colliders it skips (sorted by serial; a cast's start set).
struct PhysicsWorld::QueryFilter {
  const PhysicsWorld* world;
  uint32_t layerMask;
  QueryTriggerInteraction triggers;
  ColliderFilter keep = nullptr;
  const std::vector<Collider*>* skipped = nullptr;

  bool Accepts(const Collider* c) const {
    if (!world->Accepts(c, layerMask, triggers)) return false;
    if (keep && !keep(*c)) return false;
    if (!skipped) return true;
    return !std::binary_search(
        skipped->begin(), skipped->end(), c,
        [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  }
  // Whether any collider carried by this Bullet object could be reported.
  bool MayAccept(const btCollisionObject* o) const {
    if (!o->getUserPointer()) return false;
    if (!(o->getUserIndex() & kIsRigidbody))
      return Accepts(static_cast<Collider*>(o->getUserPointer()));
    const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
    return std::any_of(b->solids_.begin(), b->solids_.end(),
                       [this](const Collider* c) { return c->childIndex_ >= 0 && Accepts(c); });
  }
  // A collider the narrow phase met. One that is not part of a body was
  // accepted whole before its narrow phase (MayAccept); a body's part is
  // asked now.
  Collider* Resolve(const btCollisionObject* o, int childIndex) const {
    Collider* c = world->ResolveCollider(o, childIndex);
    if (c && !(o->getUserIndex() & kIsRigidbody)) return c;
    return Accepts(c) ? c : nullptr;
  }
};

// A Bullet query callback that drops, at the broadphase, every object that
// carries nothing the query could report.
template <class Base>
struct PhysicsWorld::Filtered : public Base {
  template <class... Args>
  explicit Filtered(const QueryFilter& f, Args&&... args)
      : Base(std::forward<Args>(args)...), filter(&f) {}
  const QueryFilter* filter;
  Collider* hit = nullptr;  // closest-hit queries: the nearest accepted collider

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & this->m_collisionFilterMask) ||
        !(this->m_collisionFilterGroup & proxy->m_collisionFilterMask))
      return false;
    return filter->MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  template <class Result>
  btScalar Closest(Result& r, const btCollisionObject* o, bool normalInWorld) {
    if (r.m_hitFraction > this->m_closestHitFraction) return this->m_closestHitFraction;
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter->Resolve(o, index);
    if (!c) return this->m_closestHitFraction;
    hit = c;
    return Base::addSingleResult(r, normalInWorld);
  }
  RaycastHit Hit(float maxDistance) const {
    return {FromBt(this->m_hitPointWorld), math::Normalize(FromBt(this->m_hitNormalWorld)),
            this->m_closestHitFraction * maxDistance, Ref<Collider>(hit)};
  }
};

struct PhysicsWorld::OverlapCallback : public Filtered<btCollisionWorld::ContactResultCallback> {
  OverlapCallback(const QueryFilter& f, const btCollisionObject& p, std::vector<Collider*>& out)
      : Filtered(f), probe(&p), found(&out) {}
  const btCollisionObject* probe;
  std::vector<Collider*>* found;

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other =
        probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    if (Collider* c = filter->Resolve(other, probeFirst ? i1 : i0)) found->push_back(c);
    return 0;
  }
};

// A sphere cast that skips what its sphere touches where it starts. Whether
// an object is touched there is asked when the sweep meets it and its bounds
// reach the start sphere's: the same contact test an overlap query would run
// on it, without a second walk of the broadphase. An object touched in every
// part it could report costs no sweep; of a body touched in some parts, those
// parts are skipped when hit.
struct PhysicsWorld::SweepCallback
    : public Filtered<btCollisionWorld::ClosestConvexResultCallback> {
  SweepCallback(QueryFilter& f, const btVector3& from, const btVector3& to, btCollisionWorld& world,
                const btCollisionObject& start, std::vector<Collider*>& touched,
                std::vector<Collider*>& found)
      : Filtered(f, from, to),
        world(&world),
        start(&start),
        touched(&touched),
        found(&found),
        query(&f) {
    start.getCollisionShape()->getAabb(start.getWorldTransform(), startMin, startMax);
    touched.clear();
    f.skipped = &touched;
  }
  btCollisionWorld* world;
  const btCollisionObject* start;
  std::vector<Collider*>* touched;  // sorted by serial
  std::vector<Collider*>* found;    // one object's touched parts
  QueryFilter* query;
  btVector3 startMin, startMax;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!Filtered::needsCollision(proxy)) return false;
    if (!TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, startMin, startMax)) return true;
    return !TouchedEverywhere(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  // Notes the parts of `o` the start sphere touches; true when nothing of it
  // is left to report.
  bool TouchedEverywhere(btCollisionObject* o) const {
    const std::vector<Collider*>* skipped = query->skipped;
    query->skipped = nullptr;
    found->clear();
    OverlapCallback cb(*query, *start, *found);
    world->contactPairTest(const_cast<btCollisionObject*>(start), o, cb);
    query->skipped = skipped;
    for (Collider* c : *found) {
      auto at = std::lower_bound(touched->begin(), touched->end(), c, BySerial);
      if (at == touched->end() || *at != c) touched->insert(at, c);
    }
    return !query->MayAccept(o);
  }
  static bool BySerial(const Collider* x, const Collider* y) { return x->serial_ < y->serial_; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    return Closest(r, r.m_hitCollisionObject, normalInWorld);
  }
};

struct PhysicsWorld::RayCallback : public Filtered<btCollisionWorld::ClosestRayResultCallback> {
  using Filtered::Filtered;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    return Closest(r, r.m_collisionObject, normalInWorld);
  }
};

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                       uint32_t layerMask,
                                                       QueryTriggerInteraction triggers) {
  std::vector<Ref<Collider>> out;
  OverlapSphere(center, radius, out, layerMask, triggers);
  return out;
}

size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                   std::vector<Ref<Collider>>& results, uint32_t layerMask,
                                   QueryTriggerInteraction triggers, ColliderFilter keep) {
  Sync(true);
  Overlap(center, radius, {this, layerMask, triggers, keep}, scratch_);
  results.assign(scratch_.begin(), scratch_.end());
  return results.size();
}

// Fills `out` with the accepted colliders touching the sphere, in registration
// order; the world must be pushed.
void PhysicsWorld::Overlap(const Vec3& center, float radius, const QueryFilter& filter,
                           std::vector<Collider*>& out) {
  out.clear();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(filter, probe, out);
  world_->contactTest(&probe, cb);
  std::sort(out.begin(), out.end(),
            [](Collider* x, Collider* y) { return x->serial_ < y->serial_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius,
                                                   const Vec3& direction, float maxDistance,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  Vec3 dir = math::Normalize(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  maxDistance = std::min(maxDistance, 1e6f);
  Sync(true);
  // What the sphere touches where it starts is never reported.
  QueryFilter filter{this, layerMask, triggers};
  btSphereShape sphere(std::max(radius, 1e-4f));
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
  SweepCallback cb(filter, from, to, *world_, probe, castStart_, scratch_);
  world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb, 0);
  if (!cb.hasHit()) return std::nullopt;
  return cb.Hit(maxDistance);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
  Vec3 dir = math::Normalize(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  maxDistance = std::min(maxDistance, 1e6f);
  Sync(true);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  QueryFilter filter{this, layerMask, triggers};
  RayCallback cb(filter, from, to);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  return cb.Hit(maxDistance);
}

}  // namespace engine
