/*
 * Ties a component to the runtime's PhysicsWorld: enabling registers it, disabling or destroying
 * takes it out, and a non-null `world_` marks it as registered. Setters store the value and flag
 * an edit, leaving the rebuild to the world.
 */
#include "engine/physics/Collider.h"

#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapePool.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace engine {

using namespace physics_detail;

Collider::Collider() = default;

// Copies the authored values alone. Registration, shape and owner body keep their defaults, so the
// copy is in no world until it is enabled itself.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      material(other.material) {}

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  if (!world_) return nullptr;
  // Mode None means the world has not placed this collider yet and `body_` is not filled in, so
  // the owner is looked up instead.
  if (mode_ != Mode::None) return body_;
  return world_->ResolveBody(*this);
}

Bounds Collider::WorldBounds() const {
  const Transform& t = GetTransform();
  std::unique_ptr<btCollisionShape> temp;
  const btCollisionShape* shape = shape_.get();
  // Before the first build, or after removal recycled the shape, a throwaway one is measured with
  // an empty pool.
  if (!shape) {
    ShapePool none;
    temp = BuildShape(glm::abs(t.LossyScale()), false, none);
    shape = temp.get();
  }
  if (!shape) return {t.TransformPoint(center), Vec3(0)};
  btVector3 mn, mx;
  shape->getAabb(Pose(t, center), mn, mx);
  return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

void Collider::NoteEdit() {
  if (world_) world_->MarkEdited();
}

void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  NoteEdit();
}

void Collider::SetCenter(const Vec3& c) {
  center = c;
  NoteEdit();
}

void Collider::SetMaterial(std::shared_ptr<PhysicsMaterial> m) {
  material = std::move(m);
  NoteEdit();
}

void Collider::OnEnable() {
  if (world_) return;
  PhysicsWorld* w = GetRuntime().GetModule<PhysicsWorld>();
  if (!w) {
    if (!warnedNoWorld_) {
      Log::Error(std::string(TypeName()) + " on '" + GetObject().Name() +
                 "': the runtime has no PhysicsWorld; it will not collide");
    }
    warnedNoWorld_ = true;
    return;
  }
  w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

}  // namespace engine
