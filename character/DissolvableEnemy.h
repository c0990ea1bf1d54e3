#pragma once
// A turret that stands in place and shoots at the player while the player is
// inside its trigger volume (on the enemy's own object): it turns on the spot
// to face the player every frame and fires one projectile per
// attackFrequency. It is also a dissolvable object, pulled apart like a tree;
// while it grows or dissolves it holds its fire and its aim. isDissolving
// stays set from the first detach until regrowth begins, so a half-dissolved
// enemy stays disarmed even after the player walks away.

#include <cstdint>

#include "economy/DissolvableObject.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class DissolvableEnemy : public DissolvableObject {
  ENGINE_COMPONENT(DissolvableEnemy)

 public:
  enum class State : int32_t { Idle = 0, Attacking = 1 };

  // How often a paused routine looks again whether the enemy is whole.
  static constexpr float kPausePollSeconds = 0.25f;

  State CurrentState() const { return currentState; }
  // Attacking starts the aim and the fire, Idle stops every routine on the
  // enemy. Any other value is stored, then throws std::out_of_range.
  void SetCurrentState(State state);

  void Start() override;
  // Reports a missing template or muzzle beside the dissolvable object's rules.
  void OnValidate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // --- authored --------------------------------------------------------------
  float attackFrequency = 1;
  // The head; the enemy does not move it.
  engine::Ref<engine::Object> headRoot;
  // The muzzle: projectiles start at its position.
  engine::Ref<engine::Object> projectileSource;
  engine::Ref<engine::Object> projectileTemplate;

  // --- run time --------------------------------------------------------------
  // The object tagged "Player", looked up on the first frame.
  engine::Ref<engine::Object> player;
  State currentState = State::Idle;

 private:
  engine::Routine FacePlayer();
  engine::Routine AttackPlayer();
  bool Held() const { return IsGrowing() || IsDissolving(); }
  void TurnTowardPlayer();
  void Fire();
};

}  // namespace vorn
