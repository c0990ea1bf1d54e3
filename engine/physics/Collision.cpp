/*
 * Looks up the collider behind a collision or raycast result at call time, giving nullptr once
 * that collider is gone.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Object.h"

namespace engine {

Object* Collision::GetObject() const {
  Collider* c = collider.Get();
  return c ? &c->GetObject() : nullptr;
}

Rigidbody* RaycastHit::AttachedRigidbody() const {
  Collider* c = collider.Get();
  return c ? c->AttachedRigidbody() : nullptr;
}

}  // namespace engine
