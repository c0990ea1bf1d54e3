/*
 * Awake looks up the Rigidbody once and OnEnable pushes it, so Awake has to run first; with no
 * body, Awake logs an error and OnEnable does nothing.
 */
#include "world/ApplyImpulseWhenEnabled.h"

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vorn {

void ApplyImpulseWhenEnabled::Awake() {
  impulseBody = GetComponent<engine::Rigidbody>();
  if (!impulseBody) {
    engine::Log::Error("ApplyImpulseWhenEnabled on '" + GetObject().Name() +
                       "' has no Rigidbody beside it");
  }
}

void ApplyImpulseWhenEnabled::OnEnable() {
  if (!impulseBody) return;
  const engine::Transform& tr = GetTransform();
  // The three pushes add up to the impulse vector turned into world space by the object's current
  // rotation.
  impulseBody->AddForce(tr.Right() * impulse.x, engine::ForceMode::Impulse);
  impulseBody->AddForce(tr.Up() * impulse.y, engine::ForceMode::Impulse);
  impulseBody->AddForce(tr.Forward() * impulse.z, engine::ForceMode::Impulse);
}

}  // namespace vorn
