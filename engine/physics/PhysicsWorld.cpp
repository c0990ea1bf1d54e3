/*
 * Keeps the lists of colliders, bodies and joints taking part in a Bullet world. Adding one
 * records it and sets `structureDirty_`, leaving its Bullet side to be made later. Removing one
 * takes it out of Bullet and the lists at once, because they hold raw pointers and the component
 * may be about to be destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/ShapePool.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bounce of two surfaces: the bouncier one wins (Bullet multiplies by
// default, which would make a ball dead on any unbouncy floor).
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  // A ball of 0.8 on a floor of 0 bounces with 0.8, where the product would give 0.
  return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

// Decides which broadphase pairs reach the narrow phase (see the contact
// rules in the header). Owned by the world; installed on its pair cache.
struct PhysicsWorld::PairFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must accept the other's group; one refusal is enough to drop the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    int owner = a->getUserIndex2();
    // Index 2 names the owner, and 0 means none. Parts of one owner never pair with each other,
    // while two ownerless objects go on to the flag test.
    if (owner != 0 && owner == b->getUserIndex2()) return false;
    int flags = a->getUserIndex() | b->getUserIndex();
    // The flags of both sides are merged, so either may supply the body. A static trigger (4)
    // against a static box (0) gives 4 and is dropped; against a kinematic body (1) it gives 5 and
    // passes. Without a trigger, one side must be dynamic, so kinematic against static (1) is
    // dropped.
    if (flags & kTrigger) return (flags & kOnBody) != 0;
    return (flags & kDynamic) != 0;
  }
};

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>()),
      pool_(std::make_unique<ShapePool>()) {
  // This callback is a Bullet global, so it applies to every Bullet world in the process.
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Steps refresh the bounds of what is awake: static colliders sleep until
  // they are first moved, and the world refreshes the bounds of what it moves
  // or puts to sleep itself.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Constraints go first because they refer to bodies. Clearing `world_` on the components, which
  // can outlive this world, keeps their later disable or destructor from calling into it.
  for (ConeTwistJoint* j : joints_) {
    DropJoint(*j);
    j->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    if (c->object_) world_->removeCollisionObject(c->object_.get());
    c->world_ = nullptr;
    c->mode_ = Collider::Mode::None;
    c->body_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    RemoveBodyFromBullet(*b);
    b->solids_.clear();
    b->followers_.clear();
    b->world_ = nullptr;
  }
  // Reverse of the construction order: the Bullet world holds plain pointers to the other four.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet hands new gravity to awake bodies only, so sleeping ones get it here.
  for (Rigidbody* b : bodies_) {
    if (b->inBulletWorld_ && b->useGravity) b->body_->setGravity(ToBt(g));
  }
}

// --- registration ---------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  // Mode None holds until the world resolves an owner. Serials come from one counter shared with
  // bodies, so a collider that is enabled again gets a new one.
  runtime_ = &c.GetRuntime();
  c.world_ = this;
  c.serial_ = nextSerial_++;
  c.slot_ = colliders_.size();
  c.mode_ = Collider::Mode::None;
  c.body_ = nullptr;
  colliders_.push_back(&c);
  c.moveSlot_ = Follow(c.GetTransform());
  if (c.moveSlot_ != MoveList::kNoSlot) followed_[c.moveSlot_].colliders.push_back(&c);
  c.moved_ = false;
  structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  DetachCollider(c);
  // A plain shape goes back to the pool (a return builds it again); a mesh is
  // worth keeping.
  if (c.shape_ && ShapePool::Poolable(*c.shape_)) {
    pool_->Recycle(std::move(c.shape_));
    // World scales are taken without sign, so -1 matches none of them and forces a rebuild when
    // the collider returns.
    c.builtScale_ = Vec3(-1);
  }
  if (c.moveSlot_ != MoveList::kNoSlot) {
    auto& on = followed_[c.moveSlot_].colliders;
    // The pointer leaves the slot's list while `moveSlot_` is still valid; Unfollow then gives up
    // this collider's hold on the slot. A collider without a slot was counted in `unfollowed_`
    // instead, so that count drops.
    on.erase(std::remove(on.begin(), on.end(), &c), on.end());
    Unfollow(c.moveSlot_);
    c.moveSlot_ = MoveList::kNoSlot;
  } else {
    --unfollowed_;
  }
  if (c.moved_) {
    movedColliders_.erase(std::remove(movedColliders_.begin(), movedColliders_.end(), &c),
                          movedColliders_.end());
    c.moved_ = false;
  }
  SwapRemove(colliders_, c);
  // The serial is noted rather than the pointer, since the destructor also comes through here and
  // the collider may soon be gone.
  removedSerials_.push_back(c.serial_);
  c.world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  runtime_ = &b.GetRuntime();
  b.world_ = this;
  b.serial_ = nextSerial_++;
  b.slot_ = bodies_.size();
  // The body starts without its colliders; the dirty flag has its shape assembled from those found
  // to belong to it.
  b.shapeDirty_ = true;
  b.stepPosesKept_ = false;
  bodies_.push_back(&b);
  b.moveSlot_ = Follow(b.GetTransform());
  if (b.moveSlot_ != MoveList::kNoSlot) followed_[b.moveSlot_].bodies.push_back(&b);
  b.moved_ = false;
  joinedBodies_.push_back(&b.GetObject());
  structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  // The constraint goes before the body it refers to. The joint itself stays registered in
  // `joints_`, merely unconnected.
  for (ConeTwistJoint* j : joints_) {
    if (j->bodyA_ == &b || j->bodyB_ == &b) DropJoint(*j);
  }
  RemoveBodyFromBullet(b);
  // Followers have collision objects of their own, which must leave Bullet before they are
  // recycled. Solids are children of the body's compound shape and have none to remove.
  for (Collider* c : b.followers_) {
    if (c->object_) world_->removeCollisionObject(c->object_.get());
    pool_->Recycle(std::move(c->object_));
  }
  // The colliders stay registered. Back in mode None, they can be given to another body or become
  // static when the structure is next resolved.
  for (Collider* c : b.solids_) {
    c->mode_ = Collider::Mode::None;
    c->body_ = nullptr;
    c->childIndex_ = -1;
  }
  for (Collider* c : b.followers_) {
    c->mode_ = Collider::Mode::None;
    c->body_ = nullptr;
  }
  b.solids_.clear();
  b.followers_.clear();
  b.compound_.reset();
  // The Bullet body can outlast its compound, so its shape pointer is cleared rather than left
  // dangling.
  if (b.body_) b.body_->setCollisionShape(nullptr);
  if (b.moveSlot_ != MoveList::kNoSlot) {
    auto& on = followed_[b.moveSlot_].bodies;
    on.erase(std::remove(on.begin(), on.end(), &b), on.end());
    Unfollow(b.moveSlot_);
    b.moveSlot_ = MoveList::kNoSlot;
  } else {
    --unfollowed_;
  }
  b.moved_ = false;
  SwapRemove(bodies_, b);
  if (auto it = std::find(joinedBodies_.begin(), joinedBodies_.end(), &b.GetObject());
      it != joinedBodies_.end())
    joinedBodies_.erase(it);
  writeOrder_.erase(std::remove(writeOrder_.begin(), writeOrder_.end(), &b), writeOrder_.end());
  b.world_ = nullptr;
  structureDirty_ = true;
}

// No constraint is made yet, so `Connected()` stays false until the world joins the bodies.
void PhysicsWorld::AddJoint(ConeTwistJoint& j) {
  j.world_ = this;
  j.slot_ = joints_.size();
  joints_.push_back(&j);
  structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(ConeTwistJoint& j) {
  DropJoint(j);
  SwapRemove(joints_, j);
  j.world_ = nullptr;
}

}  // namespace engine
