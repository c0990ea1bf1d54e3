#pragma once
// The character the player steers. Reads the HUD's stick in every physics
// step and sets the velocity from it while on the ground, in the scheme of
// the settings' camera type:
//   TopDown      drag.x and drag.y move along world X and Z; turns by drag.x;
//   ThirdPerson  drag.y (never backwards) moves along the facing; drag.x turns.
// Either way the whole velocity is replaced, so steering on the ground has no
// vertical speed. Off the ground the character keeps its velocity.
//
// The ground test is a sphere cast straight down from the character's origin
// (the capsule's centre), up to 10 m; the sphere's radius is half the depth of
// the ragdoll root collider's bounds, measured once at creation. The cast
// cannot see what its sphere touches at its start, so the origin sits at the
// capsule's centre, clear of the floor.
//
// A release is read at the next physics step: a frame without one keeps it
// until one runs, so lifting the finger always stops the character on the
// ground (and never stops it later than that step).
//
// Jump pads launch it on entry; experience counts collected blocks (also the
// restored ones at every level start), buildings and unlocked land.
//
// Kept apart from Character: the base holds what is not input (resources,
// oxygen, collection, the body) and is what the rest of the game looks up;
// this adds the finger, and the game states hold this concrete type.

#include "character/Character.h"
#include "character/JumpTrigger.h"
#include "character/NavMeshObstacle.h"
#include "character/UIAnalogStick.h"
#include "engine/math/Bounds.h"

namespace vorn {

class InteractableTrigger;

class PlayerCharacter : public Character {
  ENGINE_COMPONENT(PlayerCharacter)

 public:
  // Ground further below than this does not count.
  static constexpr float kGroundTestDistance = 10.0f;
  // Slower than this the character keeps its facing.
  static constexpr float kFacingSpeed = 0.1f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnDisable() override;
  void OnDestroy() override;

  float CurrentSpeed() const override;
  bool SidewaysMovementEnabled() const override { return sidewaysMovementEnabled; }
  void SetSidewaysMovementEnabled(bool enabled) override { sidewaysMovementEnabled = enabled; }
  bool IsOnGround() const override { return isOnGround; }

  vorn::UIAnalogStick* UIAnalogStick() const { return uIAnalogStick.Get(); }
  void SetUIAnalogStick(vorn::UIAnalogStick* stick) { uIAnalogStick = stick; }

  // Negative amounts are ignored; 0 still stores and raises.
  void AddXP(int xpToAdd);

  // Listeners.
  void OnLevelGeneratioinComplete();
  void OnWoodAdded(int woodAded);
  void OnRockAdded(int rockAdded);
  void OnBuildingCompleted();
  void OnLandUnlocked();

  EventWrapper<InteractableTrigger*> onInteractableTriggerEntered;
  EventWrapper<InteractableTrigger*> onInteractableTriggerExited;

  engine::Ref<vorn::UIAnalogStick> uIAnalogStick;
  float jumpForce = 0;
  engine::Ref<NavMeshObstacle> navMeshObstacle;
  bool isOnGround = false;
  bool sidewaysMovementEnabled = false;
  int numJumpTriggers = 0;
  engine::Ref<JumpTrigger> lastJumpTriggerEntered;
  // Stays zero: the velocity is set directly.
  engine::Vec2 currentSidewaysVelocity{0};
  int currentXP = 0;
  // The ragdoll root collider's world bounds at creation.
  engine::Bounds characterBounds;

 protected:
  void SetUpCharacter() override;

 private:
  void Jump();
  void CheckIsOnGround();
  void ConstrainSidewaysVelocity();
  void ApplySidewaysVelocity() {}
  void Steer(float step);
  void FaceTravel();
  void AddXPFor(int count, int perUnit);

  // A release seen in a frame without a physics step, kept for the next step.
  bool releasePending_ = false;
  bool steppedThisFrame_ = false;
};

}  // namespace vorn
