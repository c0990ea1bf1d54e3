/*
 * Holds a body's settings and live state, and passes changes on to its Bullet body when there is
 * one. Enabling adds the component to the runtime's PhysicsWorld; disabling or destroying takes it
 * out again. Velocity changes reach Bullet at once while a dynamic body is in it and are otherwise
 * kept in velocity_ and angularVelocity_, whereas continuous forces gather in the pending fields.
 * Two flags matter throughout: isKinematic is what the caller wants, appliedKinematic_ is how the
 * Bullet body was last built, and they can differ until the world rebuilds it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace engine {

using namespace physics_detail;

Rigidbody::Rigidbody() = default;

// Copies the settings only. World membership, the Bullet body, velocities and pending forces start
// fresh, so the copy joins a world through its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      interpolate(other.interpolate),
      collisionDetection(other.collisionDetection),
      authoredConstraints_(other.authoredConstraints_),
      authoredBits_(other.authoredBits_) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnValidate() {
  mass = std::max(mass, 1e-4f);
  drag = std::max(drag, 0.0f);
  angularDrag = std::max(angularDrag, 0.0f);
  int bits = kFreezeNone;
  for (RigidbodyConstraints c : authoredConstraints_)
    bits |= c;
  // The authored list replaces `constraints` only when its bits have changed. A list of
  // FreezeRotation gives 16 + 32 + 64 = 112; if code later edits `constraints`, validating the
  // same list again leaves that edit alone.
  if (bits != authoredBits_) constraints = bits;
  authoredBits_ = bits;
}

void Rigidbody::OnEnable() {
  // Already registered, so a second call adds nothing.
  if (world_) return;
  PhysicsWorld* w = GetRuntime().GetModule<PhysicsWorld>();
  if (!w) {
    if (!warnedNoWorld_) {
      Log::Error("Rigidbody on '" + GetObject().Name() +
                 "': the runtime has no PhysicsWorld; it will not move");
    }
    warnedNoWorld_ = true;
    return;
  }
  w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

Vec3 Rigidbody::LinearFactor() const {
  return {constraints & kFreezePositionX ? 0.f : 1.f, constraints & kFreezePositionY ? 0.f : 1.f,
          constraints & kFreezePositionZ ? 0.f : 1.f};
}

Vec3 Rigidbody::AngularFactor() const {
  return {constraints & kFreezeRotationX ? 0.f : 1.f, constraints & kFreezeRotationY ? 0.f : 1.f,
          constraints & kFreezeRotationZ ? 0.f : 1.f};
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Tells the world about the edit, which a plain write to the field does not.
  if (world_) world_->MarkEdited();
}

// A kinematic body is moved by its transform and has no velocity of its own
// (Bullet's figure for it comes from the pose pushes, teleports included). One
// switched to dynamic starts at rest, plus what is added after the switch,
// also before the world has rebuilt it.
Vec3 Rigidbody::Velocity() const {
  return inBulletWorld_ && !appliedKinematic_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  // The value is stored first, so a body not yet in Bullet receives it when it is built. Both
  // kinematic flags are tested because either state means the Bullet body must not be given a
  // velocity now.
  if (!inBulletWorld_ || isKinematic || appliedKinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  body_->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return inBulletWorld_ && !appliedKinematic_ ? FromBt(body_->getAngularVelocity())
                                              : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (!inBulletWorld_ || isKinematic || appliedKinematic_) return;
  body_->setAngularVelocity(ToBt(w));
  body_->activate(true);
}

// Force and Acceleration add up until a step uses them; Impulse and VelocityChange alter the
// velocity at once, with frozen axes masked out. With mass 2, an acceleration of 3 is stored as
// force 6, and an impulse of 10 adds a speed of 5.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * std::max(mass, 1e-4f);
      break;
    case ForceMode::Impulse:
      SetVelocity(Velocity() + LinearFactor() * force / std::max(mass, 1e-4f));
      break;
    case ForceMode::VelocityChange:
      SetVelocity(Velocity() + LinearFactor() * force);
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration:
      pendingTorque_ += torque * std::max(mass, 1e-4f);
      break;
    case ForceMode::Impulse: {
      // The inertia tensor is available only from the body in Bullet; before that the mass is used
      // in its place.
      Vec3 dw = inBulletWorld_ ? FromBt(body_->getInvInertiaTensorWorld() * ToBt(torque))
                               : torque / std::max(mass, 1e-4f);
      SetAngularVelocity(AngularVelocity() + AngularFactor() * dw);
      break;
    }
    case ForceMode::VelocityChange:
      SetAngularVelocity(AngularVelocity() + AngularFactor() * torque);
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  AddForce(force, mode);
  // The arm starts at the object's position, which is also the origin of the Bullet body. An arm
  // of (1, 0, 0) with a force of (0, 1, 0) gives a torque of (0, 0, 1).
  Vec3 arm = position - GetTransform().Position();
  AddTorque(math::Cross(arm, force), mode);
}

void Rigidbody::WakeUp() {
  if (inBulletWorld_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A body outside Bullet counts as not sleeping.
  return inBulletWorld_ && !body_->isActive();
}

}  // namespace engine
