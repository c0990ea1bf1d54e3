/*
 * Steers the player's body from the stick, launches it from jump pads and turns collected blocks,
 * buildings and land into stored experience. Each physics step steers first, then tests the
 * ground, caps the sideways speed and faces the travel, so steering relies on the ground result
 * left by the step before. Update and FixedUpdate share two flags that carry a release over frames
 * without a step. Awake adds the listeners and OnDestroy removes the same ones.
 */
#include "character/PlayerCharacter.h"

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/Saturating.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"
#include "level/StartSegment.h"
#include "world/InteractableTrigger.h"

namespace vorn {

namespace {

// One listener for every level: the body must not fall while the level is
// built around it.
void SwitchCharacterGravityOff() {
  // Looked up when the event fires, so the listener is a plain function that OnDestroy can remove
  // by the same pointer.
  Character* character = Character::SceneInstance();
  if (engine::Rigidbody* body = character ? character->CharacterRigidbody() : nullptr)
    body->useGravity = false;
}

}  // namespace

// --- creation ------------------------------------------------------------------

void PlayerCharacter::Awake() {
  // Measured before anything moves: its depth is the ground test's radius.
  const engine::Collider* bone =
      ragdollRoot ? ragdollRoot->GetObject().GetComponent<engine::Collider>() : nullptr;
  if (bone) {
    characterBounds = bone->WorldBounds();
  } else {
    engine::Log::Error("PlayerCharacter on '" + GetObject().Name() +
                       "' has no ragdoll root collider to size its ground test");
  }
  CharacterAwake();
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onLevelAwake.AddListener(&SwitchCharacterGravityOff);
    events->onLevelGenerationComplete.AddListener(
        {this, &PlayerCharacter::OnLevelGeneratioinComplete});
    events->onBuildingCompleted.AddListener({this, &PlayerCharacter::OnBuildingCompleted});
    events->onLandUnlocked.AddListener({this, &PlayerCharacter::OnLandUnlocked});
  }
  // Added before Start runs, so the blocks that loading restores are counted too.
  onWoodAdded.AddListener({this, &PlayerCharacter::OnWoodAdded});
  onRocksAdded.AddListener({this, &PlayerCharacter::OnRockAdded});
}

void PlayerCharacter::SetUpCharacter() {
  Character::SetUpCharacter();
}

void PlayerCharacter::Start() {
  // The stored total goes through AddXP, so listeners hear the starting value even when it is 0.
  // Resources load afterwards: their blocks raise experience, and AddXP would overwrite the stored
  // total before it was read. With 10 stored and 5 blocks at 2 each, the level starts at 20.
  currentXP = 0;
  const SaveDataManager* save = SaveDataManager::SceneInstance();
  AddXP(save ? save->CurrentPlayerXP() : 0);
  LoadCharacterResources();
}

// Switched off under a held stick (a win takes control away mid-stride), the
// finger's lift never reaches the steering; on its frictionless capsule the
// character would slide on under the won screen, off its island and into the
// water. On the ground it stops as a lift stops it; in the air it keeps its arc.
void PlayerCharacter::OnDisable() {
  // Dropped so that an old release does not stop the character in its first step after being
  // enabled again.
  releasePending_ = false;
  if (isOnGround && characterRigidbody) characterRigidbody->SetVelocity(engine::Vec3(0));
}

void PlayerCharacter::OnDestroy() {
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onLevelAwake.RemoveListener(&SwitchCharacterGravityOff);
    events->onLevelGenerationComplete.RemoveListener(
        {this, &PlayerCharacter::OnLevelGeneratioinComplete});
    events->onBuildingCompleted.RemoveListener({this, &PlayerCharacter::OnBuildingCompleted});
    events->onLandUnlocked.RemoveListener({this, &PlayerCharacter::OnLandUnlocked});
  }
  Character::OnDestroy();
}

void PlayerCharacter::OnLevelGeneratioinComplete() {
  const StartSegment* start = StartSegment::SceneInstance();
  if (const engine::Transform* at = start ? start->PlayerStartTransform() : nullptr) {
    GetTransform().SetPositionAndRotation(at->Position(), at->Rotation());
  } else {
    engine::Log::Error("PlayerCharacter found no start segment with a player start");
  }
  // Undoes SwitchCharacterGravityOff now that there is a level to stand on, even if no start was
  // found.
  if (characterRigidbody) characterRigidbody->useGravity = true;
}

// --- experience ----------------------------------------------------------------

void PlayerCharacter::AddXP(int xpToAdd) {
  if (xpToAdd < 0) return;
  // Stops at the int limit instead of wrapping to a negative total.
  currentXP = SaturatingAdd(currentXP, xpToAdd);
  // Stored before the event, so a listener that reads the save sees the new total.
  if (SaveDataManager* save = SaveDataManager::SceneInstance()) save->SetCurrentPlayerXP(currentXP);
  if (GameEvents* events = GameEvents::SceneInstance()) events->onPlayerXPUpdated.Invoke(currentXP);
}

void PlayerCharacter::AddXPFor(int count, int perUnit) {
  // The product saturates before the sum does, so a huge count cannot wrap into a negative amount
  // that AddXP would ignore.
  AddXP(SaturatingMul(count, perUnit));
}

void PlayerCharacter::OnWoodAdded(int woodAded) {
  const GameSettings* s = AssetAccessor::Settings();
  AddXPFor(woodAded, s ? s->playerXPPerResourceChunk : 0);
}

void PlayerCharacter::OnRockAdded(int rockAdded) {
  const GameSettings* s = AssetAccessor::Settings();
  AddXPFor(rockAdded, s ? s->playerXPPerResourceChunk : 0);
}

void PlayerCharacter::OnBuildingCompleted() {
  const GameSettings* s = AssetAccessor::Settings();
  AddXP(s ? s->playerXPPerBuilding : 0);
}

void PlayerCharacter::OnLandUnlocked() {
  const GameSettings* s = AssetAccessor::Settings();
  AddXP(s ? s->playerXPPerLandUnlock : 0);
}

// --- steering ------------------------------------------------------------------

float PlayerCharacter::CurrentSpeed() const {
  return glm::length(currentSidewaysVelocity);
}

void PlayerCharacter::Update() {
  // A step in this frame has already read PointerUp, so the release is kept only if none ran.
  // Keeping it regardless would stop the character a second time in a later step.
  if (GetRuntime().GetInput().PointerUp() && !steppedThisFrame_) releasePending_ = true;
  steppedThisFrame_ = false;
}

void PlayerCharacter::FixedUpdate() {
  CharacterFixedUpdate();
  const engine::Input& input = GetRuntime().GetInput();
  const bool released = input.PointerUp() || releasePending_;
  // Cleared in the air as well, so a finger lifted in flight does not stop the character when it
  // lands.
  releasePending_ = false;
  steppedThisFrame_ = true;
  if (isOnGround && characterRigidbody) {
    // Holding wins over a kept release: a new press before the next step steers at once.
    if (input.PointerHeld()) {
      Steer(GetRuntime().GetTime().deltaTime);
    } else if (released) {
      characterRigidbody->SetVelocity(engine::Vec3(0));
    }
  }
  // Decides whether the next step may steer; a jump or a trigger entry can change the result
  // before then.
  CheckIsOnGround();
  ConstrainSidewaysVelocity();
  FaceTravel();
}

void PlayerCharacter::Steer(float step) {
  const GameSettings* settings = AssetAccessor::Settings();
  if (!settings) return;
  // Without a stick the drag is zero, which still sets the velocity to zero; without settings the
  // velocity is left alone.
  const engine::Vec3 drag = uIAnalogStick ? uIAnalogStick->CurrentDragAmount() : engine::Vec3(0);
  engine::Transform& t = GetTransform();
  switch (settings->cameraType) {
    case GameSettings::CameraType::TopDown:
      t.Rotate(engine::math::kUp, drag.x * settings->characterTurnSensitivity * step);
      characterRigidbody->SetVelocity(
          engine::Vec3(drag.x * maxSidewaysSpeed, 0, drag.y * maxSidewaysSpeed));
      break;
    // Turned before Forward is read, so the new velocity already follows the new facing.
    case GameSettings::CameraType::ThirdPerson:
      // Pulling back only turns: the character never walks backwards.
      t.Rotate(engine::math::kUp, drag.x * settings->characterTurnAnalogSensitivity * step);
      characterRigidbody->SetVelocity(t.Forward() * std::max(0.0f, drag.y) * maxSidewaysSpeed);
      break;
  }
}

void PlayerCharacter::CheckIsOnGround() {
  auto* physics = GetRuntime().GetModule<engine::PhysicsWorld>();
  if (!physics) {
    isOnGround = false;
    return;
  }
  // Triggers are ignored so that a pad or other volume does not pass for ground. With a radius of
  // 0.25, an origin 11 m up would need 10.75 m of travel and finds nothing.
  isOnGround = physics
                   ->SphereCast(GetTransform().Position(), characterBounds.extents.z,
                                -engine::math::kUp, kGroundTestDistance, engine::kAllLayers,
                                engine::QueryTriggerInteraction::Ignore)
                   .has_value();
}

void PlayerCharacter::ConstrainSidewaysVelocity() {
  if (!characterRigidbody) return;
  const engine::Vec3 v = characterRigidbody->Velocity();
  const engine::Vec2 sideways(v.x, v.z);
  const float speed = glm::length(sideways);
  // Returning here also keeps a zero speed out of the division below, as long as the maximum is
  // not negative.
  if (speed <= maxSidewaysSpeed) return;
  // Scales both axes alike, keeping the direction: (30, 40) has speed 50, so a maximum of 5 gives
  // (3, 4). Vertical speed is untouched, which leaves jumps and falls alone.
  const engine::Vec2 capped = sideways * (maxSidewaysSpeed / speed);
  characterRigidbody->SetVelocity(engine::Vec3(capped.x, v.y, capped.y));
}

void PlayerCharacter::FaceTravel() {
  if (!characterRigidbody || !sidewaysMovementEnabled) return;
  const engine::Vec3 v = characterRigidbody->Velocity();
  if (glm::length(v) <= kFacingSpeed) return;
  // Straight up or down there is no direction of travel to face.
  if (v.x == 0 && v.z == 0) return;
  engine::Transform& t = GetTransform();
  const engine::Vec3 p = t.Position();
  // The point looked at is at the character's own height, so it stays upright while rising or
  // falling.
  t.LookAt(engine::Vec3(p.x + v.x, p.y, p.z + v.z));
}

// --- jump pads and volumes -----------------------------------------------------

void PlayerCharacter::Jump() {
  if (!isOnGround || !characterRigidbody) return;
  // The last pad entered counts only while the character is inside some pad; otherwise the plain
  // jump force applies.
  const float multiplier =
      numJumpTriggers > 0 && lastJumpTriggerEntered ? lastJumpTriggerEntered->jumpMultiplier : 1.0f;
  characterRigidbody->AddForce(engine::math::kUp * jumpForce * multiplier,
                               engine::ForceMode::Impulse);
  // Keeps the next step from steering the launch away. That step's cast can find the ground within
  // reach again, so a stick still held replaces the rise one step later.
  isOnGround = false;
  onJump.Invoke();
}

void PlayerCharacter::OnTriggerEnter(engine::Collider& other) {
  CharacterTriggerEnter(other);
  // Tested afresh because Jump depends on it and the last result predates the body's latest
  // movement.
  CheckIsOnGround();
  engine::Object& o = other.GetObject();
  if (JumpTrigger* pad = o.GetComponent<JumpTrigger>()) {
    // Count and pad are set before Jump, which reads both for the multiplier.
    ++numJumpTriggers;
    lastJumpTriggerEntered = pad;
    Jump();
  }
  if (InteractableTrigger* trigger = o.GetComponent<InteractableTrigger>())
    onInteractableTriggerEntered.Invoke(trigger);
}

void PlayerCharacter::OnTriggerExit(engine::Collider& other) {
  CharacterTriggerExit(other);
  engine::Object& o = other.GetObject();
  // The last pad stays remembered; the count alone decides whether Jump still uses it.
  if (o.GetComponent<JumpTrigger>()) --numJumpTriggers;
  if (InteractableTrigger* trigger = o.GetComponent<InteractableTrigger>())
    onInteractableTriggerExited.Invoke(trigger);
}

}  // namespace vorn
