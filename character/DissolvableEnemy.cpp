/*
 * Trigger events set a two-value state, and that state drives two coroutines: one turns the object
 * toward the player, the other spawns projectiles. Entering the volume starts both and leaving it
 * stops them. While Held() is true they stay alive and only poll, so they resume without a new
 * trigger event.
 */
#include "character/DissolvableEnemy.h"

#include <stdexcept>

#include "core/Tags.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

void DissolvableEnemy::SetCurrentState(State state) {
  // Without this return, a repeated enter would start a second pair of routines and double the
  // shots.
  if (state == currentState) return;
  currentState = state;
  switch (state) {
    case State::Attacking:
      StartRoutine(FacePlayer());
      StartRoutine(AttackPlayer());
      return;
    case State::Idle:
      StopAllRoutines();
      return;
  }
  throw std::out_of_range("Somehow, you set the wrong state!");
}

void DissolvableEnemy::Start() {
  player = GetRuntime().FindWithTag(kPlayerTag);
}

void DissolvableEnemy::OnValidate() {
  DissolvableObject::OnValidate();
  if (!projectileTemplate) {
    engine::Log::Error("DissolvableEnemy on '" + GetObject().Name() +
                       "' has no projectileTemplate; it cannot fire");
  }
  if (!projectileSource) {
    engine::Log::Error("DissolvableEnemy on '" + GetObject().Name() +
                       "' has no projectileSource; it fires from its own position");
  }
}

void DissolvableEnemy::OnTriggerEnter(engine::Collider& other) {
  if (other.GetObject().CompareTag(kPlayerTag)) SetCurrentState(State::Attacking);
}

void DissolvableEnemy::OnTriggerExit(engine::Collider& other) {
  if (!other.GetObject().CompareTag(kPlayerTag) || currentState == State::Idle) return;
  SetCurrentState(State::Idle);
  StopAllRoutines();
}

engine::Routine DissolvableEnemy::FacePlayer() {
  engine::WaitSeconds pause{kPausePollSeconds};
  co_await engine::WaitFrame{};
  while (currentState != State::Idle) {
    while (Held())
      co_await pause;
    TurnTowardPlayer();
    co_await engine::WaitFrame{};
  }
}

engine::Routine DissolvableEnemy::AttackPlayer() {
  engine::WaitSeconds pause{kPausePollSeconds};
  co_await engine::WaitFrame{};
  while (currentState == State::Attacking) {
    // Checked right before each shot, so a hold that began during the wait below still blocks the
    // next one.
    while (Held())
      co_await pause;
    Fire();
    // Seconds between shots, so a larger value fires slower: 0.5 gives about two shots a second.
    co_await engine::WaitSeconds{attackFrequency};
  }
}

// Yaw only: the turret turns on the spot about the vertical axis.
void DissolvableEnemy::TurnTowardPlayer() {
  if (!player) return;
  engine::Transform& self = GetTransform();
  self.LookAt(player->GetTransform());
  // LookAt also pitches toward a higher or lower player; keeping only y drops that tilt.
  self.SetEulerAngles({0, self.EulerAngles().y, 0});
}

void DissolvableEnemy::Fire() {
  if (!projectileTemplate) return;  // reported when validated
  const engine::Transform& from =
      projectileSource ? projectileSource->GetTransform() : GetTransform();
  // The muzzle supplies only the position; the rotation is the enemy's own, so shots start level.
  GetRuntime().Instantiate(*projectileTemplate, from.Position(), GetTransform().Rotation());
}

}  // namespace vorn
