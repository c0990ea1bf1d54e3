/*
 * Assembles the player's object tree in code and links its parts to the character component. Body,
 * ragdoll root and obstacle come first so the character can refer to them, and the caller receives
 * ownership of the whole tree.
 */
#include "character/PlayerCharacterRig.h"

#include "character/CharacterRenderer.h"
#include "core/Tags.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vorn {

std::unique_ptr<engine::Object> PlayerCharacterRig::Create(const engine::Vec3& position) {
  auto root = engine::Object::Create("Player");
  engine::Object& player = *root;
  player.SetTag(kPlayerTag);
  player.GetTransform().SetPosition(position);
  player.AddComponent<engine::Rigidbody>();
  player.AddComponent<engine::CapsuleCollider>();
  engine::Object& hips = player.AddChild("RagdollRoot");
  auto& bone = hips.AddComponent<engine::Rigidbody>();
  bone.isKinematic = true;
  auto& boneCollider = hips.AddComponent<engine::SphereCollider>();
  boneCollider.radius = kRagdollRootRadius;
  boneCollider.SetEnabled(false);
  engine::Object& look = player.AddChild("Renderer");
  // The root's origin is the capsule's centre, so the feet are 1.8 / 2 = 0.9 below it.
  look.GetTransform().SetLocalPosition({0, -kHeight / 2, 0});  // at the feet
  look.AddComponent<CharacterRenderer>();
  auto& obstacle = player.AddComponent<NavMeshObstacle>();

  auto& character = player.AddComponent<PlayerCharacter>();
  // Frictionless: steering sets the speed, and walls are slid along.
  character.physicMaterial = std::make_shared<engine::PhysicsMaterial>();
  character.physicMaterial->friction = 0;
  character.height = kHeight;
  character.radius = kRadius;
  // PlayerCharacter::Awake reaches the sphere collider through this body's object, so both must
  // sit on the same one.
  character.ragdollRoot = &bone;
  character.navMeshObstacle = &obstacle;
  character.jumpForce = kJumpForce;
  character.SetEnabled(false);
  return root;
}

}  // namespace vorn
