#pragma once
// The player character built in code, as the shipped game scene authors it:
// a capsule body with its origin at the capsule's centre, a ragdoll root
// stand-in (kinematic body, disabled collider: measured, never simulated), a
// renderer child and a navigation marker. Tests, benchmarks and the code-built
// game scene use it.

#include <memory>
#include "character/PlayerCharacter.h"

#include "engine/math/Math.h"
#include "engine/scene/Object.h"

namespace vorn {

struct PlayerCharacterRig {
  static constexpr float kHeight = 1.8f;
  static constexpr float kRadius = 0.35f;
  // The ragdoll root's sphere: its radius is the ground test's.
  static constexpr float kRagdollRootRadius = 0.25f;
  static constexpr float kJumpForce = 420.0f;

  // Where the scene holds the character while the level is built: clear of
  // everything the generator places.
  static constexpr engine::Vec3 kWaitingPosition{0, 30, 0};

  // A detached "Player" tree (add it to a scene or adopt it); the character
  // component starts disabled, as the level manager expects.
  static std::unique_ptr<engine::Object> Create(const engine::Vec3& position = kWaitingPosition);
};

}  // namespace vorn
