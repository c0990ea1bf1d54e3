/*
 * Reports a collision with an object tagged as the player by raising the oxygen damage event with
 * this component, from which listeners can read the amount.
 */
#include "character/ProjectileDamageTrigger.h"

#include "core/GameEvents.h"
#include "core/Tags.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Object.h"

namespace vorn {

void ProjectileDamageTrigger::OnCollisionEnter(engine::Collision& collision) {
  const engine::Object* other = collision.GetObject();
  if (!other || !other->CompareTag(kPlayerTag)) return;
  if (GameEvents* events = GameEvents::SceneInstance()) events->onOxygenDamageDealt.Invoke(this);
}

}  // namespace vorn
