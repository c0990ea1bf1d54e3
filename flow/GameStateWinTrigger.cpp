/*
 * Turns a collider entering the goal volume into the WonEntered transition, ignoring objects
 * without the player tag; the tag is checked on the collider's object, so the rule can also be run
 * without a collision.
 */
#include "flow/GameStateWinTrigger.h"

#include "core/Tags.h"
#include "engine/scene/Object.h"
#include "flow/LevelFlow.h"

#include "engine/physics/Collider.h"

namespace vorn {

void GameStateWinTrigger::OnTriggerEnter(engine::Collider& other) {
  OnObjectEntered(other.GetObject());
}

void GameStateWinTrigger::OnObjectEntered(const engine::Object& other) {
  if (!other.CompareTag(kPlayerTag)) return;
  LevelFlow::Take(LevelTransition::WonEntered);
}

}  // namespace vorn
