#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bounce of two surfaces: the bouncier one wins (Bullet multiplies by
// default, which would make a ball dead on any unbouncy floor).
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

// Per-step speed factor 1 / (1 + drag·dt) as Bullet's damping, which scales
// speed by (1 - damping)^dt.
btScalar DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  double keep = std::pow(1.0 / (1.0 + double(drag) * dt), 1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  return (uint64_t(a) << 32) | b;
}

Vec3 AbsScale(const Transform& t) {
  return glm::abs(t.LossyScale());
}

}  // namespace

// Decides which broadphase pairs reach the narrow phase (see the contact
// rules in the header). Owned by the world; installed on its pair cache.
struct PhysicsWorld::PairFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    int owner = a->getUserIndex2();
    if (owner != 0 && owner == b->getUserIndex2()) return false;
    int flags = a->getUserIndex() | b->getUserIndex();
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
      filter_(std::make_unique<PairFilter>()) {
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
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
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (Rigidbody* b : bodies_) {
    if (b->inBulletWorld_ && b->useGravity) b->body_->setGravity(ToBt(g));
  }
}

uint64_t PhysicsWorld::ChainVersion(const Object* o, const Object* stopAt) {
  uint64_t v = 0;
  for (; o && o != stopAt; o = o->Parent())
    v += o->GetTransform().LocalVersion();
  return v;
}

// --- registration ---------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  runtime_ = &c.GetRuntime();
  c.world_ = this;
  c.serial_ = nextSerial_++;
  c.slot_ = colliders_.size();
  c.mode_ = Collider::Mode::None;
  c.body_ = nullptr;
  colliders_.push_back(&c);
  structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  DetachCollider(c);
  SwapRemove(colliders_, c);
  removedSerials_.push_back(c.serial_);
  c.world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  runtime_ = &b.GetRuntime();
  b.world_ = this;
  b.serial_ = nextSerial_++;
  b.slot_ = bodies_.size();
  b.shapeDirty_ = true;
  bodies_.push_back(&b);
  structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  for (ConeTwistJoint* j : joints_) {
    if (j->bodyA_ == &b || j->bodyB_ == &b) DropJoint(*j);
  }
  RemoveBodyFromBullet(b);
  for (Collider* c : b.followers_) {
    if (c->object_) world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
  }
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
  if (b.body_) b.body_->setCollisionShape(nullptr);
  SwapRemove(bodies_, b);
  writeOrder_.erase(std::remove(writeOrder_.begin(), writeOrder_.end(), &b), writeOrder_.end());
  b.world_ = nullptr;
  structureDirty_ = true;
}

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

// --- structure -------------------------------------------------------------------

Rigidbody* PhysicsWorld::ResolveBody(const Collider& c) const {
  for (const Object* o = &c.GetObject(); o; o = o->Parent()) {
    for (const auto& comp : o->Components()) {
      auto* b = dynamic_cast<Rigidbody*>(comp.get());
      if (b && b->world_ == this) return b;
    }
  }
  return nullptr;
}

void PhysicsWorld::DetachCollider(Collider& c) {
  using Mode = Collider::Mode;
  if (c.object_) {
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  }
  if (c.mode_ == Mode::Follower && c.body_) {
    auto& f = c.body_->followers_;
    f.erase(std::remove(f.begin(), f.end(), &c), f.end());
  }
  if (c.mode_ == Mode::Child && c.body_) {
    auto& s = c.body_->solids_;
    s.erase(std::remove(s.begin(), s.end(), &c), s.end());
    // The body's shape points at this collider's shape: out of Bullet now,
    // rebuilt before the next step or query.
    RemoveBodyFromBullet(*c.body_);
    c.body_->shapeDirty_ = true;
    structureDirty_ = true;
  }
  c.mode_ = Mode::None;
  c.body_ = nullptr;
  c.childIndex_ = -1;
}

bool PhysicsWorld::RefreshShape(Collider& c, bool convex) {
  Vec3 scale = AbsScale(c.GetTransform());
  Collider::ShapeKey key = c.Key();
  if (c.builtScale_ == scale && c.builtConvex_ == convex && c.builtKey_ == key)
    return c.shape_ != nullptr;
  c.shape_ = c.BuildShape(scale, convex);
  c.builtScale_ = scale;
  c.builtConvex_ = convex;
  c.builtKey_ = key;
  return c.shape_ != nullptr;
}

void PhysicsWorld::ApplyMaterial(Collider& c, btCollisionObject& o) {
  const PhysicsMaterial* m = c.material.get();
  c.builtFriction_ = m ? m->friction : PhysicsMaterial::kDefaultFriction;
  c.builtBounce_ = m ? m->bounciness : 0.0f;
  o.setFriction(c.builtFriction_);
  o.setRestitution(c.builtBounce_);
}

void PhysicsWorld::PlaceCollider(Collider& c) {
  using Mode = Collider::Mode;
  c.builtTrigger_ = c.isTrigger;
  if (c.mode_ == Mode::Child) {
    c.body_->solids_.push_back(&c);
    RemoveBodyFromBullet(*c.body_);
    c.body_->shapeDirty_ = true;
    c.chainVersion_ = ChainVersion(&c.GetObject(), &c.body_->GetObject());
    return;
  }
  const Object* stop = c.mode_ == Mode::Follower ? &c.body_->GetObject() : nullptr;
  c.chainVersion_ = ChainVersion(&c.GetObject(), stop);
  if (c.mode_ == Mode::Follower) c.body_->followers_.push_back(&c);
  if (!RefreshShape(c, false)) return;
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  int flags = c.isTrigger ? kTrigger : 0;
  int cf = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (c.mode_ == Mode::Follower) {
    flags |= kOnBody;
    cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setUserIndex2(static_cast<int>(c.body_->serial_));
    o.setActivationState(DISABLE_DEACTIVATION);
  } else {
    cf |= btCollisionObject::CF_STATIC_OBJECT;
  }
  o.setUserIndex(flags);
  o.setCollisionFlags(cf);
  ApplyMaterial(c, o);
  o.setWorldTransform(Pose(c.GetTransform(), c.center));
  world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& b) {
  if (!b.inBulletWorld_) return;
  if (!b.appliedKinematic_) {
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
  }
  world_->removeRigidBody(b.body_.get());
  b.inBulletWorld_ = false;
}

void PhysicsWorld::BuildBody(Rigidbody& b) {
  RemoveBodyFromBullet(b);
  const Object& obj = b.GetObject();
  const bool kinematic = b.isKinematic;
  // Colliders with a shape first: their order is the child order.
  std::stable_partition(b.solids_.begin(), b.solids_.end(),
                        [&](Collider* c) { return RefreshShape(*c, !kinematic); });
  size_t usable = 0;
  for (Collider* c : b.solids_) {
    c->childIndex_ = -1;
    if (c->shape_) ++usable;
  }
  btTransform pose = Pose(obj.GetTransform());
  btCollisionShape* shape = nullptr;
  Collider* first = usable ? b.solids_[0] : nullptr;
  if (usable == 1 && &first->GetObject() == &obj && first->center == Vec3(0)) {
    b.compound_.reset();
    shape = first->shape_.get();
    first->childIndex_ = 0;
  } else {
    b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(usable));
    btTransform inverse = pose.inverse();
    for (size_t i = 0; i < usable; ++i) {
      Collider* c = b.solids_[i];
      b.compound_->addChildShape(inverse * Pose(c->GetTransform(), c->center), c->shape_.get());
      c->childIndex_ = static_cast<int>(i);
    }
    shape = b.compound_.get();
  }
  if (!b.body_) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setSleepingThresholds(0.1f, 0.1f);
  }
  btRigidBody& r = *b.body_;
  r.setCollisionShape(shape);
  r.setUserPointer(&b);
  r.setUserIndex(kIsRigidbody | kOnBody | (kinematic ? 0 : kDynamic));
  r.setUserIndex2(static_cast<int>(b.serial_));
  int cf = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
  r.setCollisionFlags(cf);
  r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r.setWorldTransform(pose);
  r.setInterpolationWorldTransform(pose);
  b.appliedKinematic_ = kinematic;
  b.appliedMass_ = -1;
  b.appliedDrag_ = -1;
  b.appliedDt_ = -1;
  b.appliedConstraints_ = -1;
  b.appliedGravity_ = !b.useGravity;
  b.appliedDetection_ = b.collisionDetection == CollisionDetection::Discrete
                            ? CollisionDetection::Continuous
                            : CollisionDetection::Discrete;
  ApplySettings(b);
  if (first) ApplyMaterial(*first, r);
  world_->addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (kinematic) {
    b.velocity_ = b.angularVelocity_ = Vec3(0);
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setLinearVelocity(ToBt(b.velocity_));
    r.setAngularVelocity(ToBt(b.angularVelocity_));
    r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
  }
  b.inBulletWorld_ = true;
  b.shapeDirty_ = false;
  b.chainVersion_ = ChainVersion(&obj, nullptr);
  int depth = 0;
  for (const Object* o = obj.Parent(); o; o = o->Parent())
    ++depth;
  b.depth_ = depth;
}

void PhysicsWorld::ApplyMassProps(Rigidbody& b) {
  btRigidBody& r = *b.body_;
  r.setLinearFactor(ToBt(b.LinearFactor()));
  r.setAngularFactor(ToBt(b.AngularFactor()));
  if (b.isKinematic) {
    r.setMassProps(0, btVector3(0, 0, 0));
    return;
  }
  float mass = std::max(b.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  const btCollisionShape* shape = r.getCollisionShape();
  bool hasShape = !(b.compound_ && b.compound_->getNumChildShapes() == 0);
  if (hasShape && shape) {
    shape->calculateLocalInertia(mass, inertia);
  } else {
    inertia = btVector3(0.4f, 0.4f, 0.4f) * mass;
  }
  // Frozen turning: Bullet's torque and gyroscopic terms bypass the angular
  // factor, so a fully frozen body gets no inverse inertia at all.
  if ((b.constraints & kFreezeRotation) == kFreezeRotation) inertia = btVector3(0, 0, 0);
  if (b.constraints & kFreezeRotation)
    r.setFlags(r.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  r.setMassProps(mass, inertia);
  r.updateInertiaTensor();
}

void PhysicsWorld::ApplySettings(Rigidbody& b) {
  btRigidBody& r = *b.body_;
  if (b.isKinematic != b.appliedKinematic_) {
    b.shapeDirty_ = true;
    structureDirty_ = true;
    return;
  }
  if (b.mass != b.appliedMass_ || b.constraints != b.appliedConstraints_) {
    ApplyMassProps(b);
    b.appliedMass_ = b.mass;
    b.appliedConstraints_ = b.constraints;
  }
  if (b.drag != b.appliedDrag_ || b.angularDrag != b.appliedAngularDrag_ ||
      lastDt_ != b.appliedDt_) {
    r.setDamping(DampingFor(b.drag, lastDt_), DampingFor(b.angularDrag, lastDt_));
    b.appliedDrag_ = b.drag;
    b.appliedAngularDrag_ = b.angularDrag;
    b.appliedDt_ = lastDt_;
  }
  if (b.useGravity != b.appliedGravity_) {
    r.setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    b.appliedGravity_ = b.useGravity;
  }
  if (b.collisionDetection != b.appliedDetection_) {
    float size = 0;
    if (b.collisionDetection == CollisionDetection::Continuous && r.getCollisionShape()) {
      btVector3 mn, mx;
      r.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 half = (mx - mn) * 0.5f;
      size = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    }
    r.setCcdMotionThreshold(size * 0.5f);
    r.setCcdSweptSphereRadius(size * 0.9f);
    b.appliedDetection_ = b.collisionDetection;
  }
}

void PhysicsWorld::BuildJoint(ConeTwistJoint& j) {
  Rigidbody* a = j.GetObject().GetComponent<Rigidbody>();
  if (!a || a->world_ != this || !a->inBulletWorld_) return;
  Rigidbody* b = j.connectedBody.Get();
  if (b && (b->world_ != this || !b->inBulletWorld_)) return;
  if (b == a) {
    Log::Error("ConeTwistJoint on '" + j.GetObject().Name() + "' is connected to its own body");
    return;
  }
  const Transform& t = j.GetTransform();
  btTransform poseA = a->body_->getWorldTransform();
  Vec3 worldAnchor = t.TransformPoint(j.anchor);
  Vec3 worldAxis = math::Normalize(t.TransformDirection(math::Normalize(j.axis)));
  if (math::Length(worldAxis) < 0.5f) worldAxis = t.Right();
  // The constraint twists about its frame's X axis.
  btTransform world(ToBt(math::FromToRotation(math::kRight, worldAxis)), ToBt(worldAnchor));
  btTransform frameA = poseA.inverse() * world;
  if (b) {
    btTransform frameB = b->body_->getWorldTransform().inverse() * world;
    j.constraint_ = std::make_unique<btConeTwistConstraint>(*a->body_, *b->body_, frameA, frameB);
  } else {
    // Bullet's one-body form puts the world frame at the origin; the fixed
    // body keeps the anchor where it is.
    j.constraint_ = std::make_unique<btConeTwistConstraint>(
        *a->body_, btTypedConstraint::getFixedBody(), frameA, world);
  }
  j.constraint_->setLimit(j.swingLimit1 * math::kDeg2Rad, j.swingLimit2 * math::kDeg2Rad,
                          j.twistLimit * math::kDeg2Rad);
  world_->addConstraint(j.constraint_.get(), true);
  j.bodyA_ = a;
  j.bodyB_ = b;
}

void PhysicsWorld::DropJoint(ConeTwistJoint& j) {
  if (!j.constraint_) return;
  world_->removeConstraint(j.constraint_.get());
  j.constraint_.reset();
  j.bodyA_ = nullptr;
  j.bodyB_ = nullptr;
}

void PhysicsWorld::Rebuild() {
  using Mode = Collider::Mode;
  structureDirty_ = false;
  for (Collider* c : colliders_) {
    Rigidbody* want = ResolveBody(*c);
    Mode mode = want ? (c->isTrigger ? Mode::Follower : Mode::Child) : Mode::Static;
    if (c->mode_ == mode && c->body_ == want) continue;
    DetachCollider(*c);
    c->body_ = want;
    c->mode_ = mode;
    PlaceCollider(*c);
  }
  for (Rigidbody* b : bodies_) {
    if (b->shapeDirty_ || !b->inBulletWorld_) BuildBody(*b);
  }
  for (ConeTwistJoint* j : joints_) {
    if (!j->constraint_) BuildJoint(*j);
  }
  writeOrder_.clear();
  for (Rigidbody* b : bodies_) {
    if (!b->isKinematic) writeOrder_.push_back(b);
  }
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](Rigidbody* x, Rigidbody* y) {
    return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->serial_ < y->serial_;
  });
  structureDirty_ = false;
}

// --- pushing ---------------------------------------------------------------------

bool PhysicsWorld::PushBody(Rigidbody& b) {
  const Object& obj = b.GetObject();
  uint64_t v = ChainVersion(&obj, nullptr);
  if (v == b.chainVersion_) return false;
  b.chainVersion_ = v;
  btRigidBody& r = *b.body_;
  btTransform pose = Pose(obj.GetTransform());
  r.setWorldTransform(pose);
  if (!b.isKinematic) {
    r.setInterpolationWorldTransform(pose);
    r.activate(true);
  }
  for (const auto* list : {&b.solids_, &b.followers_}) {
    for (Collider* c : *list) {
      if (AbsScale(c->GetTransform()) != c->builtScale_) {
        b.shapeDirty_ = true;
        structureDirty_ = true;
      }
    }
  }
  return true;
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

void PhysicsWorld::PushFollowers(Rigidbody& b) {
  for (Collider* c : b.followers_) {
    if (c->object_) c->object_->setWorldTransform(Pose(c->GetTransform(), c->center));
  }
}

void PhysicsWorld::CheckCollider(Collider& c, bool& moved) {
  using Mode = Collider::Mode;
  if (c.mode_ == Mode::None) return;
  if (c.isTrigger != c.builtTrigger_) {
    // Becoming (or ceasing to be) a trigger is leaving and joining again.
    DetachCollider(c);
    removedSerials_.push_back(c.serial_);
    c.serial_ = nextSerial_++;
    structureDirty_ = true;
    return;
  }
  if (c.Key() != c.builtKey_ && c.builtScale_.x >= 0) {
    if (c.mode_ == Mode::Child) {
      RemoveBodyFromBullet(*c.body_);
      c.body_->shapeDirty_ = true;
    } else {
      DetachCollider(c);
    }
    structureDirty_ = true;
    return;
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
  moved = true;
}

bool PhysicsWorld::QueryUpToDate() const {
  if (!runtime_ || structureDirty_ || aabbsStale_) return false;
  if (runtime_->TransformEdits() != syncedEdits_) return false;
  for (const Collider* c : colliders_) {
    if (c->mode_ == Collider::Mode::None) continue;
    if (c->isTrigger != c->builtTrigger_ || c->Key() != c->builtKey_) return false;
  }
  for (const Rigidbody* b : bodies_) {
    if (b->isKinematic != b->appliedKinematic_) return false;
  }
  return true;
}

void PhysicsWorld::Sync(bool forQuery) {
  if (forQuery && QueryUpToDate()) return;
  bool moved = false;
  for (Rigidbody* b : bodies_) {
    if (!b->inBulletWorld_) continue;
    ApplySettings(*b);
    if (!b->shapeDirty_) moved |= PushBody(*b);
  }
  for (size_t i = 0; i < colliders_.size(); ++i)
    CheckCollider(*colliders_[i], moved);
  if (structureDirty_) {
    Rebuild();
    moved = true;
  }
  for (Rigidbody* b : bodies_) {
    if (!forQuery) {
      ApplyPending(*b);
      b->stepStartVelocity_ = b->inBulletWorld_ ? FromBt(b->body_->getLinearVelocity()) : Vec3(0);
    }
    if (!b->followers_.empty()) PushFollowers(*b);
  }
  if (forQuery && (moved || aabbsStale_)) {
    world_->updateAabbs();
    aabbsStale_ = false;
  }
  if (runtime_) syncedEdits_ = runtime_->TransformEdits();
}

void PhysicsWorld::SyncTransforms() {
  Sync(true);
}

void PhysicsWorld::WriteBack() {
  bool any = false;
  for (Rigidbody* b : writeOrder_) {
    btRigidBody& r = *b->body_;
    Object& obj = b->GetObject();
    if (!r.isActive() && !obj.Parent()) continue;
    const btTransform& t = r.getWorldTransform();
    obj.GetTransform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    any = true;
  }
  if (!any) return;
  for (Rigidbody* b : writeOrder_)
    b->chainVersion_ = ChainVersion(&b->GetObject(), nullptr);
}

// --- the step and its contacts ----------------------------------------------------

void PhysicsWorld::OnPhysicsStep(Runtime& rt, float dt) {
  if (dt <= 0) return;
  lastDt_ = dt;
  Sync(false);
  world_->stepSimulation(dt, 0, dt);
  aabbsStale_ = true;
  WriteBack();
  CollectPairs();
  DiffPairs();
  Deliver(rt);
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* o, int childIndex) const {
  if (!o || !o->getUserPointer()) return nullptr;
  if (!(o->getUserIndex() & kIsRigidbody)) return static_cast<Collider*>(o->getUserPointer());
  auto* b = static_cast<Rigidbody*>(o->getUserPointer());
  int index = b->compound_ ? childIndex : 0;
  if (index < 0 || index >= static_cast<int>(b->solids_.size())) return nullptr;
  Collider* c = b->solids_[static_cast<size_t>(index)];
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
    if (a->serial_ > b->serial_) std::swap(a, b);
    pairs_.push_back(
        {PairKey(a->serial_, b->serial_), a, b, a->builtTrigger_ || b->builtTrigger_, i});
  }
  std::sort(pairs_.begin(), pairs_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(),
                           [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               pairs_.end());
}

bool PhysicsWorld::IsRemoved(uint32_t serial) const {
  return std::binary_search(removedSerials_.begin(), removedSerials_.end(), serial);
}

void PhysicsWorld::Snapshot(Event& e, const Pair& p) {
  e.contacts.clear();
  e.relativeVelocity = Vec3(0);
  if (p.manifold < 0) return;
  const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(p.manifold);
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
      if (p.trigger) add(Event::TriggerStay, p, false);
    }
  }
  removedSerials_.clear();
  std::swap(previous_, pairs_);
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
  static constexpr const char* kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit",
                                           "OnCollisionEnter", "OnCollisionExit"};
  const char* name = kNames[e.kind];
  const bool collision = e.kind == Event::CollisionEnter || e.kind == Event::CollisionExit;
  Collision col;
  if (collision) {
    col.collider = other;
    col.rigidbody = other->AttachedRigidbody();
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.contacts = e.contacts;
    if (!sideA) {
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
  delivering_ = true;
  for (const Event& e : events_) {
    DeliverSide(rt, e, true);
    DeliverSide(rt, e, false);
  }
  delivering_ = false;
}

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
