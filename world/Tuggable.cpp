/*
 * Pulls a loose body after the player while attached. Start readies the body, picks the pull
 * method and disables the component; AttachToPlayer sets the socket and enables it. Each physics
 * step FixedUpdate then measures from this object to the character: up to minimumDistance it
 * applies nothing, up to maximumDistance it pulls, and beyond that it detaches.
 */
#include "world/Tuggable.h"

#include "core/Tags.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "world/TetherManager.h"

namespace vorn {

namespace {

engine::Canvas* FirstActiveCanvas(engine::Object& root) {
  for (engine::Canvas* canvas : root.GetComponentsInChildren<engine::Canvas>()) {
    if (canvas->Enabled()) return canvas;
  }
  return nullptr;
}

}  // namespace

void Tuggable::Start() {
  // Registration already happened on creation with the authored flag.
  controlledManually = true;
  if (rootBody) {
    rootBody->useGravity = true;
    rootBody->isKinematic = false;
  } else {
    engine::Log::Error("Tuggable on '" + GetObject().Name() + "' has no rootBody to pull");
  }
  indicator = FirstActiveCanvas(GetObject());
  SetEnabled(false);
  move = smoothFollow ? &Tuggable::SmoothFollow : &Tuggable::ImpulseFollow;
}

void Tuggable::AttachToPlayer() {
  if (indicator) indicator->SetEnabled(false);
  TetherManager* manager = TetherManager::SceneInstance();
  SetTetherSocket(manager ? manager->playerSocket.Get() : nullptr);
  SetEnabled(true);
}

void Tuggable::DetachFromPlayer() {
  SetTetherSocket(nullptr);
  StopAllRoutines();
  if (indicator) indicator->SetEnabled(true);
  SetEnabled(false);
}

void Tuggable::FixedUpdate() {
  engine::Object* character = Character();
  if (!character || !move) return;
  engine::Vec3 offset = character->GetTransform().Position() - GetTransform().Position();
  float distance = engine::math::Length(offset);
  if (distance > maximumDistance) {
    DetachFromPlayer();
    return;
  }
  // With a minimumDistance of 0 or more, the distance is above zero here, so the division gives a
  // unit direction.
  if (distance > minimumDistance) (this->*move)(distance, offset / distance);
}

void Tuggable::SmoothFollow(float distance, engine::Vec3 direction) {
  if (!rootBody) return;
  // Speed rises linearly from 0 at minimumDistance to maxFollowSpeed at maximumDistance: with 2, 6
  // and 4, a distance of 4 gives 4 * 2 / 4 = 2. FixedUpdate's two distance checks keep the divisor
  // positive.
  rootBody->SetVelocity(direction * maxFollowSpeed * (distance - minimumDistance) /
                        (maximumDistance - minimumDistance));
}

void Tuggable::ImpulseFollow(float distance, engine::Vec3 direction) {
  if (!rootBody) return;
  // Grows faster than linearly with distance: at the default settings, 4 gives 4 * 0.5 * 2 = 4 and
  // 6 gives 12.
  rootBody->AddForce(direction * distance * tugStrength * (distance - minimumDistance),
                     engine::ForceMode::Impulse);
}

// The character is the object tagged kPlayerTag (its collider's object); the
// lookup walks the scene, so it is kept until that object is destroyed.
engine::Object* Tuggable::Character() {
  if (!character_) character_ = GetRuntime().FindWithTag(kPlayerTag);
  return character_.Get();
}

}  // namespace vorn
