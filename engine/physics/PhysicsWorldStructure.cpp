// The physics world: which colliders belong to which body, and building them in Bullet.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/ShapePool.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Per-step speed factor 1 / (1 + drag·dt) as Bullet's damping, which scales
// speed by (1 - damping)^dt.
btScalar DampingFor(float drag, float dt) {
  // Returning early also keeps a zero dt out of the 1 / dt exponent below.
  if (drag <= 0 || dt <= 0) return 0;
  // Bullet raises (1 - damping) to the power dt, so the wanted factor is raised to 1 / dt first.
  // With drag 1 and dt 0.02, keep is (1 / 1.02)^50, about 0.37, so damping is about 0.63; over one
  // step Bullet then applies 0.37^0.02, which is 1 / 1.02 again.
  double keep = std::pow(1.0 / (1.0 + double(drag) * dt), 1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

}  // namespace

// --- structure -------------------------------------------------------------------

Rigidbody* PhysicsWorld::ResolveBody(const Collider& c) const {
  // Walks from the collider's own object to the root, so the nearest body wins and a body on the
  // same object comes first. Null means no body of this world is above it, and Rebuild then makes
  // the collider static.
  for (const Object* o = &c.GetObject(); o; o = o->Parent()) {
    // Most objects carry no body: the world's short list says so without a
    // look at their components.
    if (std::none_of(bodies_.begin(), bodies_.end(),
                     [o](const Rigidbody* b) { return &b->GetObject() == o; }))
      continue;
    for (const auto& comp : o->Components()) {
      auto* b = dynamic_cast<Rigidbody*>(comp.get());
      // An object can also hold a Rigidbody that is in no world or in another one; that one is
      // passed over and the walk goes on upwards.
      if (b && b->world_ == this) return b;
    }
  }
  return nullptr;
}

void PhysicsWorld::DetachCollider(Collider& c) {
  using Mode = Collider::Mode;
  if (c.object_) {
    world_->removeCollisionObject(c.object_.get());
    pool_->Recycle(std::move(c.object_));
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
  // The old shape is out of Bullet by now: nothing points at it.
  pool_->Recycle(std::move(c.shape_));
  c.shape_ = c.BuildShape(scale, convex, *pool_);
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
  c.object_ = pool_->TakeObject();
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
    // Asleep, as Bullet keeps its static bodies: a pair of it and a sleeping
    // body is not collided again while neither moves.
    o.setActivationState(ISLAND_SLEEPING);
  }
  o.setUserIndex(flags);
  o.setCollisionFlags(cf);
  ApplyMaterial(c, o);
  o.setWorldTransform(Pose(c.GetTransform(), c.center));
  world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // With the contact margin, as every later refresh makes it.
  world_->updateSingleAabb(&o);
}

// Takes the body out of Bullet but keeps the btRigidBody. Its velocities are saved first, so
// BuildBody can hand them back and a rebuild does not stop a moving body.
void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& b) {
  if (!b.inBulletWorld_) return;
  // This asks how the Bullet body was built, not what isKinematic says now, as the field may have
  // been edited since.
  if (!b.appliedKinematic_) {
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
  }
  world_->removeRigidBody(b.body_.get());
  b.inBulletWorld_ = false;
}

// Makes the Bullet body match the component: shape, flags, pose, settings, then entry into the
// world. Rebuild places the colliders first, so solids_ is complete by now. A moving body needs
// convex shapes, a kinematic one does not, which is why a switch between the two comes through
// here.
void PhysicsWorld::BuildBody(Rigidbody& b) {
  RemoveBodyFromBullet(b);
  const Object& obj = b.GetObject();
  const bool kinematic = b.isKinematic;
  // Colliders with a shape first: their order is the child order.
  std::stable_partition(b.solids_.begin(), b.solids_.end(),
                        [&](Collider* c) { return RefreshShape(*c, !kinematic); });
  size_t usable = 0;
  for (Collider* c : b.solids_) {
    // Colliders without a shape stay in solids_ behind the others with index -1, so the first
    // `usable` entries match the child indices.
    c->childIndex_ = -1;
    if (c->shape_) ++usable;
  }
  btTransform pose = Pose(obj.GetTransform());
  btCollisionShape* shape = nullptr;
  Collider* first = usable ? b.solids_[0] : nullptr;
  // A lone collider centred on the body's own object needs no offset, so its shape is used
  // directly. A centre of (0, 0.5, 0) or a place on a child object calls for a compound, even with
  // one collider.
  if (usable == 1 && &first->GetObject() == &obj && first->center == Vec3(0)) {
    b.compound_.reset();
    shape = first->shape_.get();
    first->childIndex_ = 0;
  } else {
    b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(usable));
    btTransform inverse = pose.inverse();
    for (size_t i = 0; i < usable; ++i) {
      Collider* c = b.solids_[i];
      // Child poses are relative to the body. With an unrotated body at (0, 5, 0) and a collider
      // at (0, 2, 0), the child sits at (0, -3, 0).
      b.compound_->addChildShape(inverse * Pose(c->GetTransform(), c->center), c->shape_.get());
      c->childIndex_ = static_cast<int>(i);
    }
    shape = b.compound_.get();
  }
  // Created once and reused by later rebuilds, so a constraint that refers to this btRigidBody
  // stays valid. The mass of 0 is a placeholder until ApplyMassProps sets the real one.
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
  // Otherwise addRigidBody would overwrite the gravity that ApplySettings picks from useGravity.
  r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r.setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between these two poses, so they start
  // out equal.
  r.setInterpolationWorldTransform(pose);
  // Must come before ApplySettings, which would otherwise see a pending switch, mark the body
  // dirty again and return. The values below are set to differ from the current settings, so that
  // each one is written.
  b.appliedKinematic_ = kinematic;
  b.appliedMass_ = -1;
  b.appliedDrag_ = -1;
  b.appliedDt_ = -1;
  b.appliedConstraints_ = -1;
  b.appliedGravity_ = !b.useGravity;
  b.appliedDetection_ = b.collisionDetection == CollisionDetection::Discrete
                            ? CollisionDetection::Continuous
                            : CollisionDetection::Discrete;
  // Comes after setCollisionShape, since inertia and sweep size are computed from the shape, and
  // before addRigidBody, which looks at the mass and flags.
  ApplySettings(b);
  if (first) ApplyMaterial(*first, r);
  // A body without a collider can touch nothing: it joins no broadphase pair
  // (queries still see its proxy and find no shape).
  const int meets = usable ? btBroadphaseProxy::AllFilter : 0;
  // Given no group and mask, Bullet files kinematic bodies as static ones, which do not pair with
  // static objects.
  world_->addRigidBody(&r, btBroadphaseProxy::DefaultFilter, meets);
  world_->updateSingleAabb(&r);
  if (kinematic) {
    b.velocity_ = b.angularVelocity_ = Vec3(0);
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setLinearVelocity(ToBt(b.velocity_));
    r.setAngularVelocity(ToBt(b.angularVelocity_));
    // A body that was kinematic is in DISABLE_DEACTIVATION, a state that plain setActivationState
    // does not leave; hence the forced change.
    r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
  }
  b.inBulletWorld_ = true;
  b.shapeDirty_ = false;
  b.chainVersion_ = ChainVersion(&obj, nullptr);
  int depth = 0;
  for (const Object* o = obj.Parent(); o; o = o->Parent())
    ++depth;
  // 0 for an object without a parent, 1 for its children; Rebuild sorts the write-back by it.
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
  // Bullet reads mass 0 as immovable, so a dynamic body keeps at least a tiny mass.
  float mass = std::max(b.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  const btCollisionShape* shape = r.getCollisionShape();
  bool hasShape = !(b.compound_ && b.compound_->getNumChildShapes() == 0);
  if (hasShape && shape) {
    shape->calculateLocalInertia(mass, inertia);
  } else {
    // With no shape to measure, the inertia is that of a solid sphere of radius 1, 0.4 times the
    // mass: mass 5 gives 2 about each axis.
    inertia = btVector3(0.4f, 0.4f, 0.4f) * mass;
  }
  // Frozen turning: Bullet's torque and gyroscopic terms bypass the angular
  // factor, so a fully frozen body gets no inverse inertia at all.
  if ((b.constraints & kFreezeRotation) == kFreezeRotation) inertia = btVector3(0, 0, 0);
  if (b.constraints & kFreezeRotation)
    r.setFlags(r.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  r.setMassProps(mass, inertia);
  // setMassProps changes the local inertia only; the world-space tensor, which AddTorque reads, is
  // refreshed here.
  r.updateInertiaTensor();
}

// Compares each setting with the value last given to Bullet and writes only what differs.
// BuildBody makes them all differ to force a full write.
void PhysicsWorld::ApplySettings(Rigidbody& b) {
  btRigidBody& r = *b.body_;
  // A kinematic switch needs other shapes and flags, so it is left to a rebuild, which then
  // applies the remaining settings too.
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
  // Damping is computed for one step length, so a changed dt calls for new values even when the
  // drag is the same.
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
      // The smallest half extent sets the scale: a box with half extents 0.5, 1 and 2 gives size
      // 0.5, a threshold of 0.25 and a swept radius of 0.45. The floor of 0.01 keeps a very thin
      // shape from getting zero, which would switch the sweep off, as it does for Discrete.
      size = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    }
    r.setCcdMotionThreshold(size * 0.5f);
    r.setCcdSweptSphereRadius(size * 0.9f);
    b.appliedDetection_ = b.collisionDetection;
  }
}

// Both bodies must be in Bullet by now, so Rebuild calls this after its body loop. When one is not
// ready the joint is left without a constraint and the next rebuild tries again. A null
// connectedBody ties the joint to the world.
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
  // A normalized axis has length 1, so anything under 0.5 means there was no usable direction.
  if (math::Length(worldAxis) < 0.5f) worldAxis = t.Right();
  // The constraint twists about its frame's X axis.
  btTransform world(ToBt(math::FromToRotation(math::kRight, worldAxis)), ToBt(worldAnchor));
  // The same world frame is expressed in each body's space, so the pose at build time becomes the
  // joint's rest pose.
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
  // `true` stops the two linked bodies from colliding with each other.
  world_->addConstraint(j.constraint_.get(), true);
  j.bodyA_ = a;
  j.bodyB_ = b;
}

// The constraint leaves the Bullet world before it is destroyed. With constraint_ null, a later
// Rebuild builds the joint again if it is still listed.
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
    // A placed collider keeps its body unless it moved within it or a body
    // joined above it (a body leaving already unplaced its colliders).
    if (c->mode_ != Mode::None && !c->resolveStale_ && !UnderJoinedBody(*c)) continue;
    c->resolveStale_ = false;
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
  for (Rigidbody* b : bodies_)
    b->jointed_ = false;
  for (ConeTwistJoint* j : joints_) {
    if (!j->constraint_) BuildJoint(*j);
    // Between two kinematic bodies (or one and the world) a joint does nothing.
    Rigidbody* a = j->bodyA_;
    Rigidbody* b = j->bodyB_;
    if (a && b && !b->isKinematic) a->jointed_ = true;
    if (a && b && !a->isKinematic) b->jointed_ = true;
  }
  writeOrder_.clear();
  for (Rigidbody* b : bodies_) {
    if (!b->isKinematic) writeOrder_.push_back(b);
  }
  // Serials are unique: the order is total, and a sort that needs no buffer
  // gives it.
  std::sort(writeOrder_.begin(), writeOrder_.end(), [](Rigidbody* x, Rigidbody* y) {
    return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->serial_ < y->serial_;
  });
  joinedBodies_.clear();
  // A static collider has no body above it, so only kinematic bodies can ride
  // on a dynamic one; those without colliders are pushed by the step alone.
  writeBackMovesOthers_ = std::any_of(bodies_.begin(), bodies_.end(), [this](const Rigidbody* b) {
    return b->isKinematic && !Unseen(*b) && UnderDynamicBody(b->GetObject());
  });
  structureDirty_ = false;
}

// Searches writeOrder_, so it is right only once Rebuild has filled that list. The object's own
// body does not count, as the walk starts at its parent.
bool PhysicsWorld::UnderDynamicBody(const Object& o) const {
  for (const Object* p = o.Parent(); p; p = p->Parent()) {
    if (std::any_of(writeOrder_.begin(), writeOrder_.end(),
                    [p](const Rigidbody* b) { return &b->GetObject() == p; }))
      return true;
  }
  return false;
}

// Starts at the collider's own object, unlike UnderDynamicBody, because a body that joined there
// takes over the collider too.
bool PhysicsWorld::UnderJoinedBody(const Collider& c) const {
  if (joinedBodies_.empty()) return false;
  for (const Object* o = &c.GetObject(); o; o = o->Parent()) {
    if (std::find(joinedBodies_.begin(), joinedBodies_.end(), o) != joinedBodies_.end())
      return true;
  }
  return false;
}

}  // namespace engine
