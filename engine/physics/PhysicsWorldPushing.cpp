// The physics world: pushing edited transforms and settings to Bullet, and writing dynamic poses
// back.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

// --- pushing ---------------------------------------------------------------------

// Beside its hot callers: every push walks it for every body and collider.
uint64_t PhysicsWorld::ChainVersion(const Object* o, const Object* stopAt) {
  uint64_t v = 0;
  for (; o && o != stopAt; o = o->Parent())
    v += o->GetTransform().LocalVersion();
  return v;
}

void PhysicsWorld::PushBody(Rigidbody& b, bool forQuery) {
  const Object& obj = b.GetObject();
  // Most bodies have not moved: their chains need no walk.
  if (!b.moved_ && b.moveSlot_ != MoveList::kNoSlot) return;
  b.moved_ = false;
  if (!obj.GetTransform().TakeMove(b.moveSeen_)) return;
  uint64_t v = ChainVersion(&obj, nullptr);
  if (v == b.chainVersion_) return;
  b.chainVersion_ = v;
  btRigidBody& r = *b.body_;
  btTransform pose = Pose(obj.GetTransform());
  r.setWorldTransform(pose);
  if (!b.isKinematic) {
    r.setInterpolationWorldTransform(pose);
    r.activate(true);
  }
  // A step refreshes every bound itself; a query needs this one now.
  if (forQuery) world_->updateSingleAabb(&r);
  for (const auto* list : {&b.solids_, &b.followers_}) {
    for (Collider* c : *list) {
      if (AbsScale(c->GetTransform()) != c->builtScale_) {
        b.shapeDirty_ = true;
        structureDirty_ = true;
      }
    }
  }
}

void PhysicsWorld::ApplyPending(Rigidbody& b) {
  if (b.pendingForce_ == Vec3(0) && b.pendingTorque_ == Vec3(0)) return;
  if (!b.isKinematic) {
    b.body_->applyCentralForce(ToBt(b.pendingForce_));
    b.body_->applyTorque(ToBt(b.pendingTorque_));
    b.body_->activate(true);
  }
  b.pendingForce_ = Vec3(0);
  b.pendingTorque_ = Vec3(0);
}

void PhysicsWorld::PushFollowers(Rigidbody& b, bool forQuery) {
  for (Collider* c : b.followers_) {
    // Bullet still holds the pose of a follower that has not moved.
    if (!c->object_ || !c->moved_ || !c->GetTransform().TakeMove(c->followSeen_)) continue;
    c->object_->setWorldTransform(Pose(c->GetTransform(), c->center));
    if (forQuery) world_->updateSingleAabb(c->object_.get());
  }
}

// Plain field edits (trigger flag, shape values, material); false when the
// collider leaves its placement to be rebuilt.
bool PhysicsWorld::CheckFields(Collider& c) {
  using Mode = Collider::Mode;
  if (c.isTrigger != c.builtTrigger_) {
    // Becoming (or ceasing to be) a trigger is leaving and joining again.
    DetachCollider(c);
    removedSerials_.push_back(c.serial_);
    c.serial_ = nextSerial_++;
    structureDirty_ = true;
    return false;
  }
  if (c.Key() != c.builtKey_ && c.builtScale_.x >= 0) {
    if (c.mode_ == Mode::Child) {
      RemoveBodyFromBullet(*c.body_);
      c.body_->shapeDirty_ = true;
    } else {
      DetachCollider(c);
    }
    structureDirty_ = true;
    return false;
  }
  const PhysicsMaterial* m = c.material.get();
  float friction = m ? m->friction : PhysicsMaterial::kDefaultFriction;
  float bounce = m ? m->bounciness : 0.0f;
  if (friction != c.builtFriction_ || bounce != c.builtBounce_) {
    if (c.object_) ApplyMaterial(c, *c.object_);
    if (c.mode_ == Mode::Child && c.body_->body_ && c.childIndex_ == 0) {
      ApplyMaterial(c, *c.body_->body_);
    } else {
      c.builtFriction_ = friction;
      c.builtBounce_ = bounce;
    }
  }
  return true;
}

void PhysicsWorld::CheckCollider(Collider& c, bool fields) {
  using Mode = Collider::Mode;
  if (c.mode_ == Mode::None) return;
  if (fields && !CheckFields(c)) return;
  if (!c.moved_ || !c.GetTransform().TakeMove(c.moveSeen_)) return;
  const Object* stop = c.mode_ == Mode::Static ? nullptr : &c.body_->GetObject();
  uint64_t v = ChainVersion(&c.GetObject(), stop);
  if (v == c.chainVersion_) return;
  c.chainVersion_ = v;
  if (c.mode_ != Mode::Static) {
    // Moved within its body (or out of it): re-resolve and rebuild the body.
    if (c.mode_ == Mode::Child) {
      RemoveBodyFromBullet(*c.body_);
      c.body_->shapeDirty_ = true;
    }
    if (!c.GetTransform().IsChildOf(c.body_->GetTransform())) DetachCollider(c);
    c.resolveStale_ = true;
    structureDirty_ = true;
    return;
  }
  if (ResolveBody(c) || AbsScale(c.GetTransform()) != c.builtScale_) {
    DetachCollider(c);
    structureDirty_ = true;
    return;
  }
  if (!c.object_) return;
  c.object_->setWorldTransform(Pose(c.GetTransform(), c.center));
  world_->updateSingleAabb(c.object_.get());
  // A static collider the game moves is collided every step from now on.
  c.object_->setActivationState(ACTIVE_TAG);
}

bool PhysicsWorld::QueryUpToDate() const {
  if (!runtime_ || structureDirty_ || pushNeeded_ || settingsEdited_) return false;
  return runtime_->TransformEdits() == syncedEdits_;
}

void PhysicsWorld::RefreshMovedBounds() {
  if (!movedBoundsStale_) return;
  movedBoundsStale_ = false;
  for (Rigidbody* b : writeOrder_) {
    if (!b->body_->isActive() || !b->inBulletWorld_ || Unseen(*b)) continue;
    world_->updateSingleAabb(b->body_.get());
    PushFollowers(*b, true);
  }
}

uint32_t PhysicsWorld::Follow(Transform& t) {
  const uint32_t slot = moves_.Follow(t);
  if (slot == MoveList::kNoSlot) {
    // Followed by another list (a transform of another runtime's world):
    // such a collider is checked as if it always moved.
    ++unfollowed_;
    return slot;
  }
  if (followed_.size() < moves_.SlotCount()) followed_.resize(moves_.SlotCount());
  return slot;
}

void PhysicsWorld::Unfollow(uint32_t slot) {
  moves_.Unfollow(slot);
}

void PhysicsWorld::TakeMoves() {
  if (moves_.Empty()) return;
  moves_.Take(movedSlots_);
  for (uint32_t slot : movedSlots_) {
    const Followed& f = followed_[slot];
    for (Collider* c : f.colliders) {
      if (c->moved_) continue;
      c->moved_ = true;
      movedColliders_.push_back(c);
    }
    for (Rigidbody* b : f.bodies)
      b->moved_ = true;
  }
}

void PhysicsWorld::SettleMoves() {
  moves_.Settle(movedSlots_);
  movedSlots_.clear();
}

void PhysicsWorld::ClearMoved() {
  for (Collider* c : movedColliders_)
    c->moved_ = false;
  movedColliders_.clear();
}

void PhysicsWorld::Sync(bool forQuery) {
  TakeMoves();
  if (forQuery && QueryUpToDate()) {
    // What moved since is what the step wrote back: flags stay for the next push.
    RefreshMovedBounds();
    SettleMoves();
    return;
  }
  // Bounds are refreshed one by one as things are pushed (and when Bullet
  // objects are added): a query never pays for the whole level's bounds. A
  // body without colliders is nothing a query can find: it waits for the
  // step, and a kinematic one jointed to no dynamic body touches nothing in a
  // step either.
  for (Rigidbody* b : bodies_) {
    if (!b->inBulletWorld_) continue;
    ApplySettings(*b);
    if (!b->shapeDirty_ && !Idle(*b, forQuery)) PushBody(*b, forQuery);
  }
  // Plain field edits wait for the step; a setter's edit is seen at once.
  const bool fields = !forQuery || settingsEdited_;
  if (fields || unfollowed_ > 0) {
    for (Collider* c : colliders_) {
      if (c->moveSlot_ == MoveList::kNoSlot) c->moved_ = true;
      CheckCollider(*c, fields);
    }
  } else {
    // Only a collider that moved has anything to do, in registration order
    // as Bullet's objects are added and removed in it.
    std::sort(movedColliders_.begin(), movedColliders_.end(),
              [](const Collider* x, const Collider* y) { return x->slot_ < y->slot_; });
    for (size_t i = 0; i < movedColliders_.size(); ++i)
      CheckCollider(*movedColliders_[i], false);
  }
  if (structureDirty_) {
    // Joints are built from the bodies' Bullet poses.
    for (Rigidbody* b : bodies_) {
      if (b->inBulletWorld_ && !b->shapeDirty_) PushBody(*b, forQuery);
    }
    Rebuild();
  }
  for (Rigidbody* b : bodies_) {
    if (!forQuery) {
      ApplyPending(*b);
      b->stepStartVelocity_ = b->inBulletWorld_ ? FromBt(b->body_->getLinearVelocity()) : Vec3(0);
    }
    if (!b->followers_.empty()) PushFollowers(*b, forQuery);
  }
  if (forQuery) RefreshMovedBounds();
  // A step refreshes every bound before it collides.
  if (!forQuery) movedBoundsStale_ = false;
  ClearMoved();
  SettleMoves();
  pushNeeded_ = false;
  settingsEdited_ = false;
  if (runtime_) syncedEdits_ = runtime_->TransformEdits();
}

void PhysicsWorld::SyncTransforms() {
  Sync(true);
}

void PhysicsWorld::WriteBack() {
  const uint64_t before = runtime_ ? runtime_->TransformEdits() : 0;
  bool any = false;
  for (Rigidbody* b : writeOrder_) {
    btRigidBody& r = *b->body_;
    Object& obj = b->GetObject();
    const bool awake = r.isActive();
    // Put to sleep after this step's motion: steps no longer refresh its bounds.
    if (!awake && b->awake_) world_->updateSingleAabb(&r);
    b->awake_ = awake;
    if (!awake && !obj.Parent()) continue;
    const btTransform& t = r.getWorldTransform();
    obj.GetTransform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    any = true;
  }
  if (any) {
    for (Rigidbody* b : writeOrder_)
      b->chainVersion_ = ChainVersion(&b->GetObject(), nullptr);
  }
  // Bullet's bounds are from before the step's motion: the next query
  // refreshes the moved bodies' bounds. When the write-back is the only edit
  // since the push, Bullet already holds every pose and nothing else is pushed.
  movedBoundsStale_ = true;
  if (runtime_ && before == syncedEdits_ && !writeBackMovesOthers_ && !structureDirty_) {
    syncedEdits_ = runtime_->TransformEdits();
  } else {
    pushNeeded_ = true;
  }
}

// --- step poses for drawing -------------------------------------------------------

namespace {

BodyPose PoseOf(const Rigidbody& b) {
  const Transform& t = b.GetTransform();
  return {t.Position(), t.Rotation()};
}

}  // namespace

float PhysicsWorld::StepFraction() const {
  if (!runtime_) return 0;
  const Time& time = runtime_->GetTime();
  if (time.fixedDeltaTime <= 0) return 0;
  // The runtime's accumulator: scaled time not yet taken by a step.
  const double since = time.time - time.fixedTime;
  return math::Clamp01(static_cast<float>(since / time.fixedDeltaTime));
}

void PhysicsWorld::RecordStepPoses() {
  for (Rigidbody* b : bodies_) {
    if (!b->interpolate) {
      b->stepPosesKept_ = false;
      continue;
    }
    const BodyPose now = PoseOf(*b);
    b->stepPoses_.previous = b->stepPosesKept_ ? b->stepPoses_.last : now;
    b->stepPoses_.last = now;
    b->stepPosesKept_ = true;
  }
}

// Before the frame's steps: a body moved since its last step (by Update, a
// callback or a teleport) starts its next step from where it now is.
void PhysicsWorld::ForgetMovedStepPoses() {
  for (Rigidbody* b : bodies_) {
    if (!b->stepPosesKept_) continue;
    const BodyPose now = PoseOf(*b);
    if (now != b->stepPoses_.last) b->stepPoses_ = {now, now};
  }
}

void PhysicsWorld::OnFrameStart(Runtime& rt) {
  runtime_ = &rt;
  ForgetMovedStepPoses();
}

}  // namespace engine
