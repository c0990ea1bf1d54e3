#include "world/RuntimeColliderDisabler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

void RuntimeColliderDisabler::Awake() {
  const engine::Object& self = GetObject();
  // Inactive parts too: they must not come alive as physics later.
  for (engine::Rigidbody* body : self.GetComponentsInChildren<engine::Rigidbody>(true))
    body->isKinematic = true;
  for (engine::Collider* collider : self.GetComponentsInChildren<engine::Collider>(true))
    collider->SetEnabled(false);
}
