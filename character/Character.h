#pragma once
// The character the player steers, apart from input and looks: carried wood
// and rock within the backpack's capacity, money, upgrades, oxygen with its
// warnings, the two deaths, its body (one capsule, one rigid body), and the
// per-step choice between selling blocks, feeding a printer and collecting
// from the nearest tree or rock.
//
// Abstract: the scene's one character is a PlayerCharacter, which calls the
// creation, physics-step, trigger-enter and trigger-leave steps below from its
// own handlers (each first, before its own work). The trigger-stay step is
// the engine's direct call.
//
// Trigger contacts reach the character also while it is disabled (a finished
// level, a loss): the death sequence therefore runs at most once per
// character, and never once the level is won.
//
// The names of the player, each kept for a reason: Character (this) is what
// the game looks up as the scene's character; PlayerCharacter is the one
// concrete character, adding the input; Player is a separate, empty marker
// that the game state switches on and off with play (the character itself is
// switched by the loading and the end of a level). The two floors below see
// the character through bases of their own, so that they never name it: the
// level generator as LevelCharacter, the economy as EconomyCharacter. The
// lookups of Character, EconomyCharacter and LevelCharacter find the same
// component.

#include <string>
#include <vector>

#include "character/BackpackFullNotice.h"
#include "core/EventWrapper.h"
#include "core/SceneSingleton.h"
#include "economy/EconomyCharacter.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

namespace vorn {

class BlockMonetizer;
class CharacterRenderer;
class DissolvableObject;
class PrintableObject;
class ProjectileDamageTrigger;

class Character : public SceneSingleton<Character, EconomyCharacter> {
 public:
  enum class CharacterState : int32_t { None = 0, Gather = 1, HandIn = 2 };

  // Oxygen is a percentage: the clamp uses this, not maximumOxygen.
  static constexpr float kOxygenCeiling = 100.0f;

  // --- overridden by the concrete character ----------------------------------
  virtual float CurrentSpeed() const = 0;
  virtual bool SidewaysMovementEnabled() const = 0;
  virtual void SetSidewaysMovementEnabled(bool enabled) = 0;
  virtual bool IsOnGround() const = 0;

  // --- properties ------------------------------------------------------------
  int CurrentWoodAmount() const override { return currentWoodAmount; }
  int CurrentRockAmount() const override { return currentRockAmount; }
  int Money() const override { return money; }
  float CurrentOxygen() const { return currentOxygen; }
  float MaximumOxygen() const { return maximumOxygen; }
  bool IsInOxygenArea() const { return isInOxygenArea; }
  float MaxSidewaysSpeed() const { return maxSidewaysSpeed; }
  float Height() const { return height; }
  float Radius() const { return radius; }
  engine::Rigidbody* CharacterRigidbody() const { return characterRigidbody.Get(); }
  vorn::CharacterRenderer* CharacterRenderer() const;
  engine::Rigidbody* RagdollRoot() const { return ragdollRoot.Get(); }
  CharacterState CurrentState() const { return currentState; }
  void SetCurrentState(CharacterState state) { currentState = state; }
  // Capacity (read from the store every time) minus what is carried.
  int FreeSpaceInBackpack() const;
  // Full velocity (vertical part included) over the top horizontal speed.
  float CurrentSidewaysSpeedNormalized() const;

  // --- resources and money ---------------------------------------------------
  // Adds within the capacity; never lowers what is carried.
  void AddWood(int wood) override;
  void AddRocks(int rocks) override;
  // All or nothing: more than is carried is ignored.
  void RemoveWood(int wood) override;
  void RemoveRocks(int rocks) override;
  void RemoveAllResources();
  void AddMoney(int moneyToAdd) override;
  // Never below 0.
  void RemoveMoney(int moneyToRemove) override;
  engine::Vec3 PickupPoint() const override;
  // Authored controls call these; without enough money the upgrade is ignored.
  void UpgradeMaxNumberOfBackpackBlocks(int amountToAdd);
  void UpgradeGunResourceMultiplier();
  // Money, then rock, then wood from the store, uncapped.
  void LoadCharacterResources();

  void OnTriggerStay(engine::Collider& other) override;
  void OnDestroy() override;

  // --- events ----------------------------------------------------------------
  EventWrapper<> onCharacterDied;
  EventWrapper<DissolvableObject*> onResourceCollectionStarted;
  EventWrapper<> onResourceCollectionEnded;
  EventWrapper<int> onWoodAdded;
  EventWrapper<int> onRocksAdded;
  EventWrapper<int> onWoodRemoved;
  EventWrapper<int> onRocksRemoved;
  EventWrapper<BlockMonetizer*> onBlockMonetizationStarted;
  EventWrapper<PrintableObject*> onPrinterBlockTransferStarted;
  EventWrapper<> onOxygenLossStarted;
  EventWrapper<> onOxygenLossEnded;
  EventWrapper<> onJump;

  // --- authored --------------------------------------------------------------
  engine::Ref<BackpackFullNotice> backpackFullUI;
  std::shared_ptr<engine::PhysicsMaterial> physicMaterial;
  float mass = 62;
  float drag = 0;
  float height = 2;
  float radius = 0.5f;
  engine::Ref<engine::Rigidbody> ragdollRoot;
  float forwardDeathImpulseStrength = 0;
  float maximumOxygen = 100;

  // --- run time --------------------------------------------------------------
  engine::Ref<engine::CapsuleCollider> capsuleCollider;
  engine::Ref<engine::Rigidbody> characterRigidbody;
  float maxSidewaysSpeed = 0;
  float timeToNextBlockMonetization = 0;
  float timeToNextBlockPrinterInsert = 0;
  int currentWoodAmount = 0;
  int currentRockAmount = 0;
  bool isCollectingResources = false;
  int money = 0;
  int numTouchingMonetizationTriggers = 0;
  int numTouchingPrinterTriggers = 0;
  engine::Ref<BlockMonetizer> blockMonetizer;
  engine::Ref<PrintableObject> printableObject;
  engine::Ref<vorn::CharacterRenderer> characterRenderer;
  float currentBlockMonetizeInterval = 0;
  int gunResourceMultiplier = 1;
  bool isInOxygenArea = false;
  float currentOxygen = kOxygenCeiling;
  CharacterState currentState = CharacterState::None;

 protected:
  // The steps the concrete character calls from its own handlers.
  void CharacterAwake();
  void CharacterFixedUpdate();
  void CharacterTriggerEnter(engine::Collider& other);
  void CharacterTriggerExit(engine::Collider& other);

  // Configures the capsule and the body; overridable.
  virtual void SetUpCharacter();

 private:
  int Capacity() const;
  void StepTimers(float step);
  bool PrinterWantsBlocks() const;
  // The monetizer or printer of a volume the character is in.
  void RememberVolume(const engine::Object& volume);
  // Adds the interval to `timer`, shrinks the shared interval; true when a
  // block is carried (the tick then sends one).
  bool Tick(float& timer);
  void CollectResources(float step);
  void StepOxygen(float step);
  void GetClosestDissolvableObjectsInRange(DissolvableObject*& closestDissolvableObject,
                                           DissolvableObject*& closestValidDissolvableObject);
  // The source a collider in reach belongs to, when it has pieces to give.
  static DissolvableObject* CollectableSource(const engine::Collider& collider);
  void TurnToward(const engine::Vec3& target, float step);
  void PopOxygenWarning(float previousOxygen);
  void OnOxygenDamageDealt(ProjectileDamageTrigger* hit);
  void Die(const std::string& cause);
  // One amount of a pair, capped by the capacity and never lowered.
  int AddCapped(int& amount, int other, int toAdd) const;

  bool died_ = false;
  bool warnedNoWarningTemplate_ = false;
  std::vector<engine::Ref<engine::Collider>> pickupHits_;  // kept between steps
};

}  // namespace vorn
