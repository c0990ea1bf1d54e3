/*
 * Carries one piece from its throw to its delivery, with timePassed as the clock that picks the
 * phase. Start records the pose to return to and launches the body. From then on FixedUpdate adds
 * the owner's extra downward force, while Update first lets physics move the piece, then places it
 * itself, and finally calls Arrive. The owner has to be set before Start runs, because the launch
 * velocity is drawn only there.
 */
#include "economy/DissolveChunk.h"

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "economy/EconomyCharacter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

EconomyCharacter* DissolveChunk::TargetCharacter() const {
  return targetCharacter.Get();
}

void DissolveChunk::SetTargetCharacter(EconomyCharacter* character) {
  targetCharacter = character;
}

void DissolveChunk::Awake() {
  if (GameEvents* events = GameEvents::SceneInstance()) events->onDissolveChunkCreated.Invoke();
}

void DissolveChunk::OnDestroy() {
  if (GameEvents* events = GameEvents::SceneInstance()) events->onDissolveChunkDestroyed.Invoke();
}

void DissolveChunk::Start() {
  engine::Transform& t = GetTransform();
  startingPosition = t.Position();
  startingRotation = t.Rotation();
  startingScale = t.LocalScale();
  explodePosition = startingPosition;
  explodeScale = startingScale;
  // Gives a chunk without a character a target at its own starting place instead of the world
  // origin.
  lastTargetPosition_ = startingPosition;
  Throw();
}

void DissolveChunk::Throw() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (!body) body = &GetObject().AddComponent<engine::Rigidbody>();
  chunkBody = body;
  // A body reused from an earlier flight was left frozen and without gravity by Arrive, so both
  // are undone before velocities are set.
  body->constraints = engine::kFreezeNone;
  body->useGravity = true;
  const DissolvableObject* owner = owningDissolvableObject.Get();
  if (!owner) return;
  engine::Random& random = GetRuntime().GetRandom();
  const engine::Vec3 low = owner->MinChunkExplodeForces();
  const engine::Vec3 high = owner->MaxChunkExplodeForces();
  const float x = random.Range(low.x, high.x);
  const float y = random.Range(low.y, high.y);
  const float z = random.Range(low.z, high.z);
  body->SetVelocity({x, y, z});
  body->SetAngularVelocity(random.OnUnitSphere() * owner->ChunkAngularVelocity());
}

void DissolveChunk::FixedUpdate() {
  const DissolvableObject* owner = owningDissolvableObject.Get();
  if (chunkBody && owner)
    chunkBody->AddForce({0, -owner->ChunkExtraGravity(), 0}, engine::ForceMode::Force);
}

void DissolveChunk::Update() {
  const GameSettings* settings = AssetAccessor::Settings();
  // Without settings both times are 0, so the first Update goes straight to Arrive.
  const float explodeTime = settings ? settings->chunkExplodeTime : 0;
  const float dissolveTime = settings ? settings->chunkDissolveTime : 0;
  engine::Transform& t = GetTransform();
  // Phases are decided on the clock from before this frame's increment.
  if (timePassed < explodeTime) {
    // Overwritten each frame of the throw, so the last values kept are where the flight begins.
    explodePosition = t.Position();
    explodeScale = t.LocalScale();
  } else if (timePassed < explodeTime + dissolveTime) {
    // With times 0.25 and 0.45, a clock of 0.475 gives 0.5: halfway to the target at half size. A
    // dissolve time of 0 cannot enter this branch, so it never divides.
    const float progress = engine::math::Clamp01((timePassed - explodeTime) / dissolveTime);
    // Measured from the fixed explodePosition to a target read anew, so the piece follows a moving
    // character and physics drift does not add up.
    t.SetPosition(explodePosition + progress * (PickupTargetPosition() - explodePosition));
    t.SetLocalScale(explodeScale * (1 - progress));
  } else {
    Arrive();
    return;
  }
  timePassed += GetRuntime().GetTime().deltaTime;
}

engine::Vec3 DissolveChunk::PickupTargetPosition() {
  const EconomyCharacter* character = targetCharacter.Get();
  if (!character) return lastTargetPosition_;
  lastTargetPosition_ = character->PickupPoint();
  return lastTargetPosition_;
}

void DissolveChunk::Arrive() {
  EconomyCharacter* character = targetCharacter.Get();
  // With no amount or no character nothing is credited, but the piece is still put back.
  if (resourceAmount > 0 && character) {
    if (resourceType == DissolvableObject::ResourceTypeEnum::Wood) {
      character->AddWood(resourceAmount);
    } else {
      character->AddRocks(resourceAmount);
    }
  }
  SetEnabled(false);
  // The steps below still use this component, so they rely on Destroy not freeing it at once.
  GetRuntime().Destroy(*this);
  engine::Transform& t = GetTransform();
  t.SetPositionAndRotation(startingPosition, startingRotation);
  t.SetLocalScale(startingScale);
  GetObject().SetActive(false);
  onChunkCollected.Invoke(this);
  // Kept for the next flight, still between flights.
  if (engine::Rigidbody* body = chunkBody.Get()) {
    body->useGravity = false;
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
    body->constraints = engine::kFreezeAll;
  }
}

}  // namespace vorn
