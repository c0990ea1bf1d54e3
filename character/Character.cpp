/*
 * Runs a character's rules for carrying blocks, paying them out, breathing and dying. Each fixed
 * update counts down the transfer timers, then does one of three things: starts a block payment,
 * starts a printer transfer, or collects from the nearest source, in that order of priority.
 * Trigger callbacks feed that choice by counting touched volumes and remembering their monetizer
 * or printer. Oxygen is stepped afterwards, and both suffocation and death volumes end in the same
 * one-time death. Wood and rock share one capacity, so the amounts are changed through the add and
 * remove methods, which also tell listeners what really moved.
 */
#include "character/Character.h"

#include <algorithm>
#include <limits>

#include "character/CharacterRenderer.h"
#include "character/DeathTrigger.h"
#include "character/GunUpgradeAreaTrigger.h"
#include "character/OxygenAreaTrigger.h"
#include "character/OxygenWarningNotice.h"
#include "character/ProjectileDamageTrigger.h"
#include "character/UpgradeAreaTrigger.h"
#include "character/camera/GameCamera.h"
#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameFlow.h"
#include "core/Saturating.h"
#include "core/SaveDataManager.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/DissolvableObjectSingleMesh.h"
#include "economy/PrintableObjectTrigger.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"

namespace vorn {

namespace {

// Resource sources sit on the default layer.
constexpr uint32_t kPickupLayerMask = 1u << 0;
// The share of the gap to the longest interval won back per collection step.
constexpr float kIntervalLerpBack = 0.1f;

}  // namespace

// --- properties ----------------------------------------------------------------

vorn::CharacterRenderer* Character::CharacterRenderer() const {
  return characterRenderer.Get();
}

// Falls back to the character's own position when there is no renderer or it has no pickup target,
// so callers get a usable point either way.
engine::Vec3 Character::PickupPoint() const {
  const vorn::CharacterRenderer* look = characterRenderer.Get();
  const engine::Transform* target = look ? look->ResourcePickupTarget() : nullptr;
  return target ? target->Position() : GetTransform().Position();
}

// The saved capacity wins over the starting value in the settings, since upgrades are written to
// the save. With neither present it is 0, which leaves no room to collect anything.
int Character::Capacity() const {
  if (const SaveDataManager* save = SaveDataManager::SceneInstance())
    return save->MaxNumberOfBlocksInBackpack();
  const GameSettings* settings = AssetAccessor::Settings();
  return settings ? settings->startingNumberOfBlocksInBackpack : 0;
}

// Goes negative when a restored backpack is over-full: capacity 20 with 15 wood and 8 rocks gives
// -3. Callers therefore compare with > 0 instead of testing for zero.
int Character::FreeSpaceInBackpack() const {
  return SaturatingSub(SaturatingSub(Capacity(), currentWoodAmount), currentRockAmount);
}

// A ratio to the run speed, not clamped: speed 2.5 against a maximum of 5 gives 0.5, and moving
// faster than the maximum gives more than 1. The guard also avoids dividing by an unset maximum.
float Character::CurrentSidewaysSpeedNormalized() const {
  if (!characterRigidbody || maxSidewaysSpeed <= 0) return 0;
  return glm::length(characterRigidbody->Velocity()) / maxSidewaysSpeed;
}

// --- creation ------------------------------------------------------------------

void Character::CharacterAwake() {
  // The component references must be found before SetUpCharacter, which writes through them and
  // logs an error for a missing collider or body.
  engine::Object& self = GetObject();
  capsuleCollider = self.GetComponent<engine::CapsuleCollider>();
  characterRigidbody = self.GetComponent<engine::Rigidbody>();
  characterRenderer = self.GetComponentInChildren<vorn::CharacterRenderer>();
  SetUpCharacter();
  SetSidewaysMovementEnabled(true);
  if (const GameSettings* settings = AssetAccessor::Settings()) {
    maxSidewaysSpeed = settings->playerMaxRunSpeed;
    // Payments start at the slowest pace; Tick shortens the interval from here.
    currentBlockMonetizeInterval = settings->blockMonetizeMaxInterval;
  }
  if (const SaveDataManager* save = SaveDataManager::SceneInstance())
    gunResourceMultiplier = save->GunResourceMultiplier();
  // OnDestroy removes this listener with the same object and method pair, so the two must be
  // changed together.
  if (GameEvents* events = GameEvents::SceneInstance())
    events->onOxygenDamageDealt.AddListener({this, &Character::OnOxygenDamageDealt});
  currentOxygen = kOxygenCeiling;
}

// Pushes this component's tuning fields onto the collider and the body, so values authored
// directly on those components are overwritten at creation.
void Character::SetUpCharacter() {
  const std::string& name = GetObject().Name();
  if (capsuleCollider) {
    capsuleCollider->isTrigger = false;
    capsuleCollider->material = physicMaterial;
    capsuleCollider->height = height;
    capsuleCollider->radius = radius;
    capsuleCollider->direction = 1;
  } else {
    engine::Log::Error("Character on '" + name + "' has no CapsuleCollider");
  }
  if (characterRigidbody) {
    characterRigidbody->mass = mass;
    characterRigidbody->drag = drag;
    characterRigidbody->angularDrag = 0;
    // Contacts cannot tip or spin the body; turning is done by setting the transform's rotation,
    // as in TurnToward.
    characterRigidbody->constraints = engine::kFreezeRotation;
    characterRigidbody->collisionDetection = engine::CollisionDetection::Discrete;
    characterRigidbody->interpolate = true;
  } else {
    engine::Log::Error("Character on '" + name + "' has no Rigidbody");
  }
  engine::Transform& t = GetTransform();
  // Keeps only the yaw of the placed object, so a character placed tilted still starts upright.
  t.SetRotation(engine::math::Euler(0, t.EulerAngles().y, 0));
  t.SetLocalScale(engine::Vec3(1));
}

void Character::OnDestroy() {
  // Without this the event would keep a listener bound to a destroyed character.
  if (GameEvents* events = GameEvents::SceneInstance())
    events->onOxygenDamageDealt.RemoveListener({this, &Character::OnOxygenDamageDealt});
  SceneSingleton<Character, EconomyCharacter>::OnDestroy();
}

// --- physics step --------------------------------------------------------------

void Character::CharacterFixedUpdate() {
  const float step = GetRuntime().GetTime().deltaTime;
  StepTimers(step);
  if (numTouchingMonetizationTriggers >= 1) {
    // Tick has side effects, so it must stay behind the timer test: it rearms the timer and
    // shortens the interval, and should run only when a block is due. Its result then decides
    // whether the event is raised.
    if (timeToNextBlockMonetization <= 0 && Tick(timeToNextBlockMonetization))
      onBlockMonetizationStarted.Invoke(blockMonetizer.Get());
  } else if (numTouchingPrinterTriggers >= 1 && PrinterWantsBlocks()) {
    if (timeToNextBlockPrinterInsert <= 0 && Tick(timeToNextBlockPrinterInsert))
      onPrinterBlockTransferStarted.Invoke(printableObject.Get());
  } else {
    CollectResources(step);
  }
  // Oxygen neither drains nor refills outside play, for example in the menu.
  if (GameFlow::Playing()) StepOxygen(step);
  // Clamping comes after StepOxygen, so that step sees the raw value at or below zero first. It
  // also trims what hits took off between steps.
  currentOxygen = std::clamp(currentOxygen, 0.0f, kOxygenCeiling);
}

// A timer stops once it is at or below zero, so it overshoots by less than one step. Tick adds the
// interval to that remainder: -0.01 plus 0.1 gives 0.09, which keeps the average pace exact.
void Character::StepTimers(float step) {
  if (timeToNextBlockMonetization > 0) timeToNextBlockMonetization -= step;
  if (timeToNextBlockPrinterInsert > 0) timeToNextBlockPrinterInsert -= step;
}

// Compares what is needed with what is already being transferred, so blocks on their way are not
// sent twice. With 10 of 10 wood under way and 2 of 5 rocks, only carried rocks make this true.
bool Character::PrinterWantsBlocks() const {
  const PrintableObject* printer = printableObject.Get();
  if (!printer || printer->hasBuildingStarted) return false;
  return (printer->woodBeingTransferred < printer->woodNeeded && currentWoodAmount > 0) ||
         (printer->rockBeingTransferred < printer->rockNeeded && currentRockAmount > 0);
}

// Rearms the timer with the current interval, then shortens the interval for the next block, so a
// long stay speeds up. With a maximum of 0.5, a decrease of 0.05 and a minimum of 0.1, the waits
// are 0.5, 0.45, 0.4 and so on down to 0.1.
bool Character::Tick(float& timer) {
  timer += currentBlockMonetizeInterval;
  if (const GameSettings* s = AssetAccessor::Settings()) {
    currentBlockMonetizeInterval =
        std::clamp(currentBlockMonetizeInterval - s->blockMonetizeIntervalIncreasePerBlock,
                   s->blockMonetizeMinInterval, s->blockMonetizeMaxInterval);
  }
  // True when at least one block is carried: with capacity 20, an empty backpack gives 20 < 20,
  // one block gives 19 < 20.
  return FreeSpaceInBackpack() < Capacity();
}

void Character::CollectResources(float step) {
  if (const GameSettings* s = AssetAccessor::Settings()) {
    // Undoes the speed-up gradually while nothing is being paid out. From 0.1 towards a maximum of
    // 0.5, one step gives 0.14, the next 0.176. The share is per step, not per second, so the
    // recovery depends on the physics rate.
    currentBlockMonetizeInterval = engine::math::Lerp(
        currentBlockMonetizeInterval, s->blockMonetizeMaxInterval, kIntervalLerpBack);
  }
  // The flag is rebuilt in each call and compared with its old value at the end, so the started
  // and ended events fire only on a change.
  const bool wasCollecting = isCollectingResources;
  isCollectingResources = false;
  DissolvableObject* closest = nullptr;
  DissolvableObject* closestValid = nullptr;
  GetClosestDissolvableObjectsInRange(closest, closestValid);

  if (closestValid && FreeSpaceInBackpack() > 0) {
    isCollectingResources = true;
    closestValid->RemoveChunkIfNeeded(*this);
    // With the third-person camera on, the character is not turned to face the source.
    const GameCamera* camera = GameCamera::SceneInstance();
    if (!camera || !camera->IsThirdPersonCameraEnabled())
      TurnToward(closestValid->GetTransform().Position(), step);
  } else if (closest && backpackFullUI) {
    if (SaturatingAdd(currentWoodAmount, currentRockAmount) < Capacity()) {
      backpackFullUI->Hide();
    } else {
      backpackFullUI->Show();
    }
  }

  if (isCollectingResources == wasCollecting) return;
  if (isCollectingResources) {
    onResourceCollectionStarted.Invoke(closest);
  } else {
    onResourceCollectionEnded.Invoke();
  }
}

// Reports the nearest source with pieces left, and separately the nearest one that can be
// collected now. With room in the backpack both are the same; when it is full only the first is
// set, which is what brings up the backpack-full notice. Both are null when nothing is in range or
// physics or settings are absent.
void Character::GetClosestDissolvableObjectsInRange(
    DissolvableObject*& closestDissolvableObject,
    DissolvableObject*& closestValidDissolvableObject) {
  closestDissolvableObject = nullptr;
  closestValidDissolvableObject = nullptr;
  auto* physics = GetRuntime().GetModule<engine::PhysicsWorld>();
  const GameSettings* settings = AssetAccessor::Settings();
  if (!physics || !settings) return;

  float best = std::numeric_limits<float>::max();
  float bestValid = std::numeric_limits<float>::max();
  const engine::Vec3 position = GetTransform().Position();
  const bool hasRoom = SaturatingAdd(currentWoodAmount, currentRockAmount) < Capacity();
  // Only sources with pieces left reach the contact test: the ground and the
  // props in reach cost a bounds check each.
  physics->OverlapSphere(position, settings->pickupRadius, pickupHits_, kPickupLayerMask,
                         engine::QueryTriggerInteraction::Collide,
                         [](const engine::Collider& c) { return CollectableSource(c) != nullptr; });
  for (const engine::Ref<engine::Collider>& ref : pickupHits_) {
    const engine::Collider* collider = ref.Get();
    DissolvableObject* owner = collider ? CollectableSource(*collider) : nullptr;
    if (!owner) continue;
    // Measured to the collider's transform, not to its surface, so a large piece may count as
    // farther than it looks.
    const float distance = glm::distance(position, collider->GetTransform().Position());
    if (distance < best) {
      closestDissolvableObject = owner;
      best = distance;
    }
    if (distance < bestValid && hasRoom) {
      closestValidDissolvableObject = owner;
      bestValid = distance;
    }
  }
}

// Serves both as the overlap filter and to get from a hit collider to its owner. Sources that are
// used up or still growing count as absent.
DissolvableObject* Character::CollectableSource(const engine::Collider& collider) {
  const auto* mesh = collider.GetObject().GetComponent<DissolvableObjectSingleMesh>();
  DissolvableObject* owner = mesh ? mesh->owningDissolvableObject.Get() : nullptr;
  if (!owner || owner->NumberOfChunksLeft() < 1 || owner->isGrowing) return nullptr;
  return owner;
}

void Character::TurnToward(const engine::Vec3& target, float step) {
  engine::Transform& t = GetTransform();
  const engine::Vec3 own = t.Position();
  // Height is dropped so the character turns about the vertical only and does not lean towards a
  // high or low source.
  const engine::Vec3 flat(target.x - own.x, 0, target.z - own.z);
  // A target straight above or below gives no direction to look in.
  if (glm::length(flat) <= 0) return;
  const GameSettings* settings = AssetAccessor::Settings();
  const float speed = settings ? settings->pickupTurnSpeed : 0;
  // Turns by a share of the remaining angle, so it slows as it lines up: turn speed 10 and a step
  // of 0.02 cover a fifth of it.
  t.SetRotation(engine::math::Slerp(t.Rotation(), engine::math::LookRotation(flat), speed * step));
}

// --- oxygen and death ----------------------------------------------------------

void Character::StepOxygen(float step) {
  const GameSettings* settings = AssetAccessor::Settings();
  if (!settings) return;
  const float previous = currentOxygen;
  if (isInOxygenArea) {
    currentOxygen += settings->oxygenGainPerSecond * step;
  } else {
    currentOxygen -= settings->oxygenLossPerSecond * step;
    // Reached again in later steps if play goes on at zero; Die ignores the repeats.
    if (currentOxygen <= 0) Die(settings->onSuffocate);
  }
  PopOxygenWarning(previous);
}

// Shows a warning for each threshold crossed downwards since the given earlier value. For 25
// percent, going from 25 to 24.9 fires, and the next step from 24.9 does not. A large hit can
// cross several at once, and refilling above a threshold arms it again.
void Character::PopOxygenWarning(float previousOxygen) {
  const GameSettings* settings = AssetAccessor::Settings();
  if (!settings) return;
  for (const GameSettings::OxygenWarningDatum& datum : settings->oxygenWarningData) {
    const auto percent = static_cast<float>(datum.percentLeft);
    if (!(currentOxygen < percent && percent <= previousOxygen)) continue;
    if (!settings->oxygenWarningUI) {
      // The error is logged once per character, as this point can be reached at every threshold.
      if (!warnedNoWarningTemplate_) {
        engine::Log::Error("GameSettings has no oxygenWarningUI: oxygen warnings are not shown");
        warnedNoWarningTemplate_ = true;
      }
      continue;
    }
    const engine::Transform& anchor =
        characterRenderer ? characterRenderer->GetTransform() : GetTransform();
    // Two units above the anchor at scale 1, three at scale 1.5, so the warning rises with the
    // size of the look.
    const engine::Vec3 at = anchor.Position() + engine::math::kUp * (anchor.LocalScale().y * 2.0f);
    engine::Object& warning =
        GetRuntime().Instantiate(*settings->oxygenWarningUI, at, engine::math::Identity());
    auto* ui = warning.GetComponentInChildren<OxygenWarningNotice>(true);
    if (!ui) continue;
    ui->SetPercentOxygenLeft(datum.percentLeft);
    if (engine::UiImage* image = ui->OxygenWarningImage())
      image->sprite = datum.oxygenWarningSprite;
  }
}

// A hit lowers oxygen and may raise warnings but does not kill by itself; death comes from
// StepOxygen, when it next drains and finds nothing left.
void Character::OnOxygenDamageDealt(ProjectileDamageTrigger* hit) {
  if (!hit) return;
  const float previous = currentOxygen;
  currentOxygen -= hit->OxygenDamage();
  PopOxygenWarning(previous);
}

void Character::Die(const std::string& cause) {
  if (died_) return;
  // A won level cannot be lost afterwards, for instance by touching a death volume during the win
  // screen.
  if (GameFlow::Won()) return;
  // Set before the lost state and the listeners run, so a nested call from any of them returns at
  // once.
  died_ = true;
  // The lost state makes the ragdoll physical within this call: it comes first.
  if (GameFlow* flow = GameFlow::SceneInstance()) flow->EnterLostState(cause);
  if (ragdollRoot) {
    const engine::Transform& body =
        characterRigidbody ? characterRigidbody->GetTransform() : GetTransform();
    ragdollRoot->AddForce(body.Forward() * forwardDeathImpulseStrength,
                          engine::ForceMode::VelocityChange);
  }
  onCharacterDied.Invoke();
}

// --- trigger contacts ----------------------------------------------------------

void Character::CharacterTriggerEnter(engine::Collider& other) {
  const engine::Object& o = other.GetObject();
  // Counts instead of flags, because volumes can overlap: leaving one of two takes the count from
  // 2 to 1 and the payments go on.
  if (o.GetComponent<BlockMonetizationTrigger>()) ++numTouchingMonetizationTriggers;
  if (o.GetComponent<PrintableObjectTrigger>()) ++numTouchingPrinterTriggers;
  // Stays begin the step after the entry: remember the volume's monetizer or
  // printer now, so the first tick does not send a block to nowhere.
  RememberVolume(o);
  GameEvents* events = GameEvents::SceneInstance();
  if (events && o.GetComponent<UpgradeAreaTrigger>()) events->onUpgradeAreaEntered.Invoke();
  if (events && o.GetComponent<GunUpgradeAreaTrigger>()) events->onGunUpgradeAreaEntered.Invoke();
  if (o.GetComponent<OxygenAreaTrigger>()) {
    isInOxygenArea = true;
    onOxygenLossEnded.Invoke();
  }
  if (o.GetComponent<DeathTrigger>()) {
    const GameSettings* settings = AssetAccessor::Settings();
    Die(settings ? settings->onDrown : std::string());
  }
}

// Refreshes the target while inside, so after leaving one of two overlapping volumes the remaining
// one takes over.
void Character::OnTriggerStay(engine::Collider& other) {
  RememberVolume(other.GetObject());
}

// Touches only the reference whose trigger is on the volume. Nothing is cleared on exit; the
// contact counts decide whether a remembered target is used.
void Character::RememberVolume(const engine::Object& volume) {
  if (const auto* t = volume.GetComponent<BlockMonetizationTrigger>())
    blockMonetizer = t->blockMonetizer;
  if (const auto* t = volume.GetComponent<PrintableObjectTrigger>())
    printableObject = t->printableObjectReference;
}

// Mirrors the entry: each count raised there must be lowered here, or the character would go on
// paying away from the volume and never collect again.
void Character::CharacterTriggerExit(engine::Collider& other) {
  const engine::Object& o = other.GetObject();
  if (o.GetComponent<BlockMonetizationTrigger>()) --numTouchingMonetizationTriggers;
  if (o.GetComponent<PrintableObjectTrigger>()) --numTouchingPrinterTriggers;
  GameEvents* events = GameEvents::SceneInstance();
  if (events && o.GetComponent<UpgradeAreaTrigger>()) events->onUpgradeAreaExited.Invoke();
  if (events && o.GetComponent<GunUpgradeAreaTrigger>()) events->onGunUpgradeAreaExited.Invoke();
  if (o.GetComponent<OxygenAreaTrigger>()) {
    isInOxygenArea = false;
    onOxygenLossStarted.Invoke();
  }
}

// --- resources and money -------------------------------------------------------

int Character::AddCapped(int& amount, int other, int toAdd) const {
  // In 64 bits: near the int limit a saturated sum would hide how far over
  // the capacity it is.
  const int64_t room = int64_t{Capacity()} - other;
  // With capacity 20, 5 of the other kind and 12 of this one, adding 10 wants 22 but has room for
  // 15, so 3 are added. If this kind already stood at 18, it would stay at 18 and 0 be reported.
  const int64_t wanted = int64_t{amount} + toAdd;
  // A restored backpack may already be over-full: adding never takes away.
  const int next = static_cast<int>(std::max<int64_t>(std::min(wanted, room), amount));
  const int added = next - amount;
  amount = next;
  return added;
}

// Listeners get the number that fitted, which may be 0, not the number asked for.
void Character::AddWood(int wood) {
  onWoodAdded.Invoke(AddCapped(currentWoodAmount, currentRockAmount, wood));
}

void Character::AddRocks(int rocks) {
  onRocksAdded.Invoke(AddCapped(currentRockAmount, currentWoodAmount, rocks));
}

// All or nothing: asking for more than is carried changes nothing and raises no event, so
// listeners can rely on the number they get.
void Character::RemoveWood(int wood) {
  if (wood < 0 || currentWoodAmount < wood) return;
  currentWoodAmount -= wood;
  onWoodRemoved.Invoke(wood);
}

void Character::RemoveRocks(int rocks) {
  if (rocks < 0 || currentRockAmount < rocks) return;
  currentRockAmount -= rocks;
  onRocksRemoved.Invoke(rocks);
}

// Goes through the remove methods so that listeners hear of both losses; an empty kind is reported
// as 0.
void Character::RemoveAllResources() {
  RemoveWood(currentWoodAmount);
  RemoveRocks(currentRockAmount);
}

void Character::AddMoney(int moneyToAdd) {
  money = SaturatingAdd(money, moneyToAdd);
}

// Never leaves a debt: taking 50 from 30 leaves 0. Callers that must refuse an unaffordable price
// have to check first.
void Character::RemoveMoney(int moneyToRemove) {
  money = std::max(SaturatingSub(money, moneyToRemove), 0);
}

// Without settings, a save or enough money nothing is changed or charged; money equal to the price
// is enough. The new capacity goes to the save, where Capacity reads it back.
void Character::UpgradeMaxNumberOfBackpackBlocks(int amountToAdd) {
  const GameSettings* settings = AssetAccessor::Settings();
  SaveDataManager* save = SaveDataManager::SceneInstance();
  if (!settings || !save) return;
  if (SaturatingSub(money, settings->costPerBackpackUpgrade) < 0) return;
  save->SetMaxNumberOfBlocksInBackpack(
      SaturatingAdd(save->MaxNumberOfBlocksInBackpack(), amountToAdd));
  money = SaturatingSub(money, settings->costPerBackpackUpgrade);
}

// Takes no money here. The count is raised even without a save manager, but then lasts only as
// long as this character.
void Character::UpgradeGunResourceMultiplier() {
  ++gunResourceMultiplier;
  if (SaveDataManager* save = SaveDataManager::SceneInstance())
    save->SetGunResourceMultiplier(gunResourceMultiplier);
}

// Replaces the current amounts with the saved ones, without the capacity check of the add methods,
// so a backpack can come back over-full. The added events let listeners show the restored blocks
// and are skipped for an empty kind.
void Character::LoadCharacterResources() {
  const SaveDataManager* save = SaveDataManager::SceneInstance();
  if (!save) return;
  money = save->CurrentMoney();
  currentRockAmount = save->CurrentRock();
  if (currentRockAmount > 0) onRocksAdded.Invoke(currentRockAmount);
  currentWoodAmount = save->CurrentWood();
  if (currentWoodAmount > 0) onWoodAdded.Invoke(currentWoodAmount);
}

}  // namespace vorn
