/*
 * Holds the character's bones still until the game is lost, then lets them go limp and floats the
 * body in water. Start gathers and freezes the bones, subscribes to the loss and disables the
 * component, so buoyancy waits until BeginRagdoll enables it again. The root is looked up through
 * the scene's character on each use, so every caller handles null.
 */
#include "character/CharacterRagdoll.h"

#include <algorithm>

#include "character/Character.h"
#include "core/GameEvents.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace vorn {

namespace {

// Rising faster than this, a body under water is left to rise on its own.
constexpr float kRisingFreely = 0.5f;

// Switches every collider on `object` and its body between frozen and limp.
void SetPhysical(engine::Object& object, bool physical) {
  for (engine::Collider* collider : object.GetComponents<engine::Collider>())
    collider->SetEnabled(physical);
  if (auto* body = object.GetComponent<engine::Rigidbody>()) body->isKinematic = !physical;
}

}  // namespace

engine::Rigidbody* CharacterRagdoll::Root() {
  const Character* character = Character::SceneInstance();
  return character ? character->RagdollRoot() : nullptr;
}

void CharacterRagdoll::Start() {
  ragdollAnchors.clear();
  engine::Rigidbody* root = Root();
  if (root) {
    // The search starts at the root's children, so the root's own body stays out of the list and
    // is switched separately, here and in EnableRagdollComponents.
    for (const auto& child : root->GetObject().Children()) {
      for (engine::Rigidbody* bone : child->GetComponentsInChildren<engine::Rigidbody>(true)) {
        engine::Ref<engine::Object> anchor(bone->GetObject());
        if (std::find(ragdollAnchors.begin(), ragdollAnchors.end(), anchor) != ragdollAnchors.end())
          continue;
        ragdollAnchors.push_back(anchor);
        SetPhysical(*anchor, false);
      }
    }
    SetPhysical(root->GetObject(), false);
  } else {
    engine::Log::Error("CharacterRagdoll on '" + GetObject().Name() +
                       "': the character has no ragdollRoot; it will not go limp");
  }
  if (GameEvents* events = GameEvents::SceneInstance())
    events->onGameLost.AddListener({this, &CharacterRagdoll::BeginRagdoll});
  // Nothing to do in physics steps until the ragdoll begins.
  SetEnabled(false);
}

void CharacterRagdoll::BeginRagdoll() {
  SetEnabled(true);
  EnableRagdollComponents();
}

void CharacterRagdoll::EnableRagdollComponents() {
  // The animator stops first; left running, it would keep posing bones that physics now moves.
  if (animator) animator->SetEnabled(false);
  for (const engine::Ref<engine::Object>& anchor : ragdollAnchors) {
    if (anchor) SetPhysical(*anchor, true);
  }
  if (engine::Rigidbody* root = Root()) SetPhysical(root->GetObject(), true);
  // The character's own body stops and its capsule leaves the physics.
  if (auto* body = GetObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (auto* capsule = GetObject().GetComponent<engine::Collider>()) capsule->SetEnabled(false);
}

void CharacterRagdoll::FixedUpdate() {
  engine::Rigidbody* root = Root();
  if (!root) return;
  const float y = root->GetTransform().Position().y;
  if (y >= 0) return;
  const engine::Vec3 v = root->Velocity();
  // The lift grows with depth: at the default strength of 0.4, a root at y = -2 gains 0.8 upward
  // per step, but nothing if it already rises at 0.6. Sideways drag applies in both cases, taking
  // 0.3 from a drift of 4.
  const float vertical = v.y > kRisingFreely ? 0 : -y * buoyancyStrength;
  root->AddForce({-v.x * viscosity, vertical, -v.z * viscosity}, engine::ForceMode::VelocityChange);
}

}  // namespace vorn
