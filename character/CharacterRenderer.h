#pragma once
// The character's look, on a child of the character: drives the animator from
// the character's speed, ground flag and events; shows the carried blocks as a
// stack on its back, in arrival order; pulls out the gun while resource or
// land chunks fly, with suction or blowing particles; draws live pickup
// particles toward the pickup point; fills the oxygen gauge; flashes an
// oxygen effect when a projectile hits.
//
// Slot k of the stack has a wood model (child k of woodBlocksParent) and a
// rock model (child k of rockBlocksParent) at the same place; at most one of
// the two shows. A block beyond the last model of its kind is carried but not
// shown and not stacked: the stack never reads past its models.

#include <vector>

#include "economy/Block.h"
#include "economy/RockBlock.h"
#include "economy/WoodBlock.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class BlockMonetizer;
class Character;
class PrintableObject;
class ProjectileDamageTrigger;

class CharacterRenderer : public engine::Component {
  ENGINE_COMPONENT(CharacterRenderer)

 public:
  // The animator's vocabulary.
  static constexpr const char* kSpeed = "Speed";
  static constexpr const char* kIsOnGround = "IsOnGround";
  static constexpr const char* kJump = "Jump";
  static constexpr const char* kDie = "Die";
  static constexpr const char* kCelebrate = "Celebrate";
  static constexpr int kGunLayer = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  vorn::Character* Character() const { return character.Get(); }
  engine::Transform* ResourcePickupTarget() const;

  // Listeners.
  void OnWoodAdded(int amountOfWoodAdded);
  void OnRocksAdded(int amountOfRocksAdded);
  void OnWoodRemoved(int amountOfWoodRemoved);
  void OnRocksRemoved(int amountOfRocksRemoved);
  void MonetizeOneBlock(BlockMonetizer* blockMonetizer);
  void OnPrinterBlockTransferStarted(PrintableObject* printableObject);
  void OnDied();
  void OnJump();
  void OnGameWonStateEntered();
  void OnDissolveChunkCreated();
  void OnDissolveChunkDestroyed();
  void OnLandChunkCreated();
  void OnLandChunkDestroyed();
  void ShowOxygenFx(ProjectileDamageTrigger* hit);

  void HolsterGun();
  void OnChunkEvent(float layerWeight, bool handgunActive);
  static void StartParticleSystems(const std::vector<engine::Ref<engine::ParticleSystem>>& list);
  static void StopParticleSystems(const std::vector<engine::Ref<engine::ParticleSystem>>& list);

  // --- authored --------------------------------------------------------------
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Object> resourcePickupEffects;
  engine::Ref<engine::Object> landEmittanceEffects;
  float resourcePickupEffectsSpeed = 0;
  float gunPullOutSpeed = 0;
  engine::Ref<engine::Object> handGun;
  engine::Ref<engine::Object> holsterGun;
  engine::Ref<engine::Object> resourcePickupTarget;
  engine::Ref<engine::Object> woodBlocksParent;
  engine::Ref<engine::Object> rockBlocksParent;
  engine::Ref<engine::Object> oxygenFill;
  engine::Ref<engine::Object> oxygenFillParticleEffect;
  bool showOxygenFxOnHit = true;
  float oxygenFxLifetime = 0;

  // --- run time --------------------------------------------------------------
  // The visible stack, bottom first: entry k is the wood or rock model of slot k.
  std::vector<engine::Ref<Block>> resourceBlocks;
  std::vector<engine::Ref<WoodBlock>> woodBlocks;
  std::vector<engine::Ref<RockBlock>> rockBlocks;
  engine::Ref<vorn::Character> character;
  std::vector<engine::Ref<engine::ParticleSystem>> resourcePickupParticleSystems;
  std::vector<engine::Ref<engine::ParticleSystem>> landEmittanceParticleSystems;
  float targetLayerWeight = 0;
  int currentNumberOfDissolveChunks = 0;
  engine::RoutineHandle showOxygenFxRoutine;

 private:
  void InstallCharacterListeners();
  void InstallSceneListeners();
  template <class T>
  void AddToStack(std::vector<engine::Ref<T>>& models, int count);
  template <class T>
  void RemoveFromStack(int count);
  void PullPickupParticles(float dt);
  // A copy of the top block of the stack under the same parent at the same
  // local pose, or none when the stack shows nothing.
  engine::Object* CopyTopBlock(bool& topIsWood);
  engine::Routine ShowingOxygenFx();
};

}  // namespace vorn
