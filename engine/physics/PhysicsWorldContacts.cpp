// The physics world: the step, its contact pairs and their callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/physics/BulletMath.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Widening `a` before the shift keeps its bits: serials 2 and 5 give 0x0000000200000005. Sorting
// by key therefore orders by lower serial, then by higher.
uint64_t PairKey(uint32_t a, uint32_t b) {
  return (uint64_t(a) << 32) | b;
}

}  // namespace

// --- the step and its contacts ----------------------------------------------------

void PhysicsWorld::OnPhysicsStep(Runtime& rt, float dt) {
  // A zero or negative step changes nothing: `previous_` and `removedSerials_` wait for the next
  // real step.
  if (dt <= 0) return;
  lastDt_ = dt;
  // Must come before the solver: it applies pending forces and records the `stepStartVelocity_`
  // that Snapshot reads.
  Sync(false);
  // Zero substeps makes Bullet advance by exactly `dt` once, without its own time accumulator.
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  RecordStepPoses();
  CollectPairs();
  DiffPairs();
  // Callbacks run last, on copied events, so they may change the world without disturbing the
  // contact data.
  Deliver(rt);
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* o, int childIndex) const {
  if (!o || !o->getUserPointer()) return nullptr;
  if (!(o->getUserIndex() & kIsRigidbody)) return static_cast<Collider*>(o->getUserPointer());
  auto* b = static_cast<Rigidbody*>(o->getUserPointer());
  // Only a compound shape has meaningful child indices; a body with a single shape always maps to
  // slot 0.
  int index = b->compound_ ? childIndex : 0;
  if (index < 0 || index >= static_cast<int>(b->solids_.size())) return nullptr;
  Collider* c = b->solids_[static_cast<size_t>(index)];
  // A slot whose collider is not built under this same index resolves to nothing.
  return c->childIndex_ == index ? c : nullptr;
}

void PhysicsWorld::CollectPairs() {
  pairs_.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    // A manifold is only a bounding-box overlap until it holds a point.
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& p = m->getContactPoint(0);
    Collider* a = ResolveCollider(m->getBody0(), p.m_index0);
    Collider* b = ResolveCollider(m->getBody1(), p.m_index1);
    if (!a || !b || a == b) continue;
    // Bullet's body order is arbitrary, so serials 7 and 3 become 3 and 7 and the pair keeps one
    // key across steps.
    if (a->serial_ > b->serial_) std::swap(a, b);
    // Uses the trigger state Bullet was last built with, not the editable `isTrigger` field.
    pairs_.push_back(
        {PairKey(a->serial_, b->serial_), a, b, a->builtTrigger_ || b->builtTrigger_, i});
  }
  std::sort(pairs_.begin(), pairs_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });
  // One pair can own several manifolds. A duplicate key left here would pass the merge in
  // DiffPairs as a second enter.
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(),
                           [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               pairs_.end());
}

// Needs `removedSerials_` sorted, which DiffPairs does before its walk.
bool PhysicsWorld::IsRemoved(uint32_t serial) const {
  return std::binary_search(removedSerials_.begin(), removedSerials_.end(), serial);
}

void PhysicsWorld::Snapshot(Event& e, const Pair& p) {
  e.contacts.clear();
  e.relativeVelocity = Vec3(0);
  if (p.manifold < 0) return;
  const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(p.manifold);
  // Linear velocity only; a collider without a body counts as standing still.
  auto velocity = [](const Collider* c) {
    Rigidbody* b = c->body_;
    return b ? b->stepStartVelocity_ : Vec3(0);
  };
  // Velocities as they met, before this step's solver separated them.
  e.relativeVelocity = velocity(p.a) - velocity(p.b);
  // Bullet's normal points from body1 towards body0.
  bool aIsBody0 = ResolveCollider(m->getBody0(), m->getContactPoint(0).m_index0) == p.a;
  for (int i = 0; i < m->getNumContacts(); ++i) {
    const btManifoldPoint& pt = m->getContactPoint(i);
    Vec3 n = FromBt(pt.m_normalWorldOnB);
    Vec3 mid = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
    // `a` was chosen by serial, not by Bullet's order, so the normal is flipped when `a` is body1.
    e.contacts.push_back({mid, aIsBody0 ? n : -n, pt.getDistance()});
  }
}

void PhysicsWorld::DiffPairs() {
  std::sort(removedSerials_.begin(), removedSerials_.end());
  events_.clear();
  auto add = [&](Event::Kind kind, const Pair& p, bool snapshot) {
    Event& e = events_.emplace_back();
    e.kind = kind;
    e.a = p.a;
    e.b = p.b;
    if (snapshot) {
      Snapshot(e, p);
    } else {
      e.contacts.clear();
      e.relativeVelocity = Vec3(0);
    }
  };
  // Merges two key-sorted lists. With previous (1,2), (1,3) and current (1,3), (2,4): (1,2) exits,
  // (1,3) stays, (2,4) enters.
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < pairs_.size() && pairs_[i].key < previous_[j].key)) {
      const Pair& p = pairs_[i++];
      add(p.trigger ? Event::TriggerEnter : Event::CollisionEnter, p, !p.trigger);
    } else if (i == pairs_.size() || previous_[j].key < pairs_[i].key) {
      const Pair& p = previous_[j++];
      // A collider that left the simulation leaves without a word.
      if (IsRemoved(uint32_t(p.key >> 32)) || IsRemoved(uint32_t(p.key))) continue;
      add(p.trigger ? Event::TriggerExit : Event::CollisionExit, p, false);
    } else {
      const Pair& p = pairs_[i++];
      ++j;
      // A solid pair that persists produces no event.
      if (p.trigger) add(Event::TriggerStay, p, false);
    }
  }
  // Cleared before delivery, so colliders removed by callbacks are recorded for the next step's
  // diff.
  removedSerials_.clear();
  std::swap(previous_, pairs_);
  // Manifold indices hold for this step only; -1 makes Snapshot return early.
  for (Pair& p : previous_)
    p.manifold = -1;
}

void PhysicsWorld::DeliverSide(Runtime& rt, const Event& e, bool sideA) {
  const Ref<Collider>& self = sideA ? e.a : e.b;
  const Ref<Collider>& other = sideA ? e.b : e.a;
  if (!self || !other) return;
  Object* receivers[2] = {&self->GetObject(), nullptr};
  if (Rigidbody* b = self->AttachedRigidbody(); b && &b->GetObject() != receivers[0])
    receivers[1] = &b->GetObject();
  // Indexed by `Event::Kind`, so the order must match that enum.
  static constexpr const char* kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit",
                                           "OnCollisionEnter", "OnCollisionExit"};
  const char* name = kNames[e.kind];
  const bool collision = e.kind == Event::CollisionEnter || e.kind == Event::CollisionExit;
  Collision col;
  if (collision) {
    col.collider = other;
    col.rigidbody = other->AttachedRigidbody();
    // Each side sees its own velocity minus the other's: with a at 3 and b at 1, a gets 2 and b
    // gets -2.
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.contacts = e.contacts;
    if (!sideA) {
      // Flips this side's copy, so normals point from the other collider towards the receiver and
      // the event stays intact.
      for (ContactPoint& p : col.contacts)
        p.normal = -p.normal;
    }
  }
  for (Object* o : receivers) {
    if (!o) continue;
    rt.SendToComponents(*o, name, [&](Component& c) {
      // Both may have been destroyed by an earlier callback.
      if (!self || !other) return;
      switch (e.kind) {
        case Event::TriggerEnter:
          c.OnTriggerEnter(*other);
          break;
        case Event::TriggerStay:
          c.OnTriggerStay(*other);
          break;
        case Event::TriggerExit:
          c.OnTriggerExit(*other);
          break;
        case Event::CollisionEnter:
          c.OnCollisionEnter(col);
          break;
        case Event::CollisionExit:
          c.OnCollisionExit(col);
          break;
      }
    });
  }
}

void PhysicsWorld::Deliver(Runtime& rt) {
  if (events_.empty()) return;
  // Events of a collider destroyed by an earlier callback are still visited; DeliverSide drops
  // them.
  for (const Event& e : events_) {
    DeliverSide(rt, e, true);
    DeliverSide(rt, e, false);
  }
}

}  // namespace engine
