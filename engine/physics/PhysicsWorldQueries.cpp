// The physics world: overlap, sphere cast and raycast.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <functional>

#include "engine/physics/BulletMath.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

// --- queries ---------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider* c, uint32_t layerMask, QueryTriggerInteraction t) const {
  if (!c) return false;
  int layer = c->GetObject().Layer();
  if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return false;
  if (!c->builtTrigger_) return true;
  if (t == QueryTriggerInteraction::UseGlobal) return queriesHitTriggers;
  return t == QueryTriggerInteraction::Collide;
}

namespace {

struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  std::function<void(const btCollisionObject*, int)> found;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    if (w0->getCollisionObject() == probe) {
      found(w1->getCollisionObject(), i1);
    } else {
      found(w0->getCollisionObject(), i0);
    }
    return 0;
  }
};

}  // namespace

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                       uint32_t layerMask,
                                                       QueryTriggerInteraction triggers) {
  Sync(true);
  Overlap(center, radius, layerMask, triggers);
  return {scratch_.begin(), scratch_.end()};
}

// Fills scratch_ with the accepted colliders touching the sphere, in
// registration order; the world must be pushed.
void PhysicsWorld::Overlap(const Vec3& center, float radius, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  scratch_.clear();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb;
  cb.probe = &probe;
  cb.found = [&](const btCollisionObject* o, int index) {
    Collider* c = ResolveCollider(o, index);
    if (Accepts(c, layerMask, triggers)) scratch_.push_back(c);
  };
  world_->contactTest(&probe, cb);
  std::sort(scratch_.begin(), scratch_.end(),
            [](Collider* x, Collider* y) { return x->serial_ < y->serial_; });
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
}

namespace {

// Closest-hit callbacks that skip what the query does not accept and remember
// the collider of the nearest accepted hit.
struct SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to) {}
  std::function<Collider*(const btCollisionObject*, int)> accept;
  Collider* hit = nullptr;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = accept(r.m_hitCollisionObject, index);
    if (!c) return m_closestHitFraction;
    hit = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

struct RayCallback : public btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  std::function<Collider*(const btCollisionObject*, int)> accept;
  Collider* hit = nullptr;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = accept(r.m_collisionObject, index);
    if (!c) return m_closestHitFraction;
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius,
                                                   const Vec3& direction, float maxDistance,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  Vec3 dir = math::Normalize(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  maxDistance = std::min(maxDistance, 1e6f);
  // What the sphere touches where it starts is never reported.
  Sync(true);
  Overlap(origin, radius, layerMask, triggers);
  const std::vector<Collider*>& start = scratch_;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  SweepCallback cb(from, to);
  cb.accept = [&](const btCollisionObject* o, int index) -> Collider* {
    Collider* c = ResolveCollider(o, index);
    if (!Accepts(c, layerMask, triggers)) return nullptr;
    return std::binary_search(
               start.begin(), start.end(), c,
               [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; })
               ? nullptr
               : c;
  };
  world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb, 0);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit h;
  h.point = FromBt(cb.m_hitPointWorld);
  h.normal = math::Normalize(FromBt(cb.m_hitNormalWorld));
  h.distance = cb.m_closestHitFraction * maxDistance;
  h.collider = cb.hit;
  return h;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
  Vec3 dir = math::Normalize(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  maxDistance = std::min(maxDistance, 1e6f);
  Sync(true);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb(from, to);
  cb.accept = [&](const btCollisionObject* o, int index) -> Collider* {
    Collider* c = ResolveCollider(o, index);
    return Accepts(c, layerMask, triggers) ? c : nullptr;
  };
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit h;
  h.point = FromBt(cb.m_hitPointWorld);
  h.normal = math::Normalize(FromBt(cb.m_hitNormalWorld));
  h.distance = cb.m_closestHitFraction * maxDistance;
  h.collider = cb.hit;
  return h;
}

}  // namespace engine
