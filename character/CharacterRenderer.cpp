/*
 * Turns a character's events and per-frame state into what the player sees: stacked blocks, gun,
 * particles, oxygen gauge and animation. Awake finds the character, fills the model and particle
 * lists and registers listeners. Events then change shared state such as resourceBlocks,
 * targetLayerWeight and the chunk count, while Update eases the gun layer toward its target, pulls
 * particles and scales the gauge. A block that flies off is copied before the character's amount
 * drops, because the removal event that follows takes its model off the stack. resourceBlocks has
 * no gaps, so its size is also the next free slot.
 */
#include "character/CharacterRenderer.h"

#include <algorithm>

#include "character/Character.h"
#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "economy/DissolvableObject.h"
#include "economy/MonetizeBlock.h"
#include "economy/PrintableObject.h"
#include "economy/TransferBlockToPrinter.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/Runtime.h"

namespace vorn {

namespace {

// An empty reference is skipped, so callers can switch optional scene objects without a check of
// their own.
void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The model of `slot`, or none past the end of the list.
template <class T>
T* ModelAt(const std::vector<engine::Ref<T>>& models, size_t slot) {
  // Callers rely on the null: AddToStack reads it as "no model for this slot", and the pointer
  // overload of SetShown ignores it.
  return slot < models.size() ? models[slot].Get() : nullptr;
}

// Overload for raw block pointers. It switches the whole object that holds the block, not the
// component, and lets a null from ModelAt pass through harmlessly.
template <class T>
void SetShown(T* block, bool shown) {
  if (block) block->GetObject().SetActive(shown);
}

// Every block of kind T on the children of `parent`, in child order, hidden.
template <class T>
std::vector<engine::Ref<T>> CollectModels(const engine::Ref<engine::Object>& parent,
                                          const char* field) {
  std::vector<engine::Ref<T>> models;
  if (!parent) return models;
  for (const auto& child : parent->Children()) {
    T* block = child->GetComponent<T>();
    if (!block) {
      engine::Log::Error("CharacterRenderer: '" + child->Name() + "' under " + field + " has no " +
                         std::string(T::kTypeName) + "; it is not a stack slot");
      // A skipped child leaves no empty entry, so later children move down an index. With a block
      // on the first and third child only, the third becomes slot 1; list index and child index
      // agree only when every child has the block.
      continue;
    }
    SetShown(block, false);
    models.emplace_back(block);
  }
  return models;
}

// Every particle system under `parent`, stopped and cleared.
std::vector<engine::Ref<engine::ParticleSystem>> CollectSystems(
    const engine::Ref<engine::Object>& parent) {
  std::vector<engine::Ref<engine::ParticleSystem>> systems;
  if (!parent) return systems;
  for (engine::ParticleSystem* system :
       parent->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    // Clearing as well as stopping removes particles already alive, so nothing is visible until
    // StartParticleSystems plays the system.
    system->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    systems.emplace_back(system);
  }
  return systems;
}

}  // namespace

// Null when no target is set; PullPickupParticles then leaves the particles to their own motion.
engine::Transform* CharacterRenderer::ResourcePickupTarget() const {
  return resourcePickupTarget ? &resourcePickupTarget->GetTransform() : nullptr;
}

// --- creation and first frame ------------------------------------------------------

void CharacterRenderer::Awake() {
  // The character may be absent, so later uses of the field test it first.
  character = GetObject().GetComponentInParent<vorn::Character>();
  if (character) {
    InstallCharacterListeners();
  } else {
    engine::Log::Error("CharacterRenderer on '" + GetObject().Name() +
                       "' has no Character among its parents");
  }
  // This container is switched on here and off in HolsterGun; in between, chunk events switch the
  // objects of the single systems.
  SetShown(resourcePickupEffects, true);
  // The holstered look matches the initial targetLayerWeight of 0, so gun and arm pose agree
  // before the first chunk event.
  SetShown(handGun, false);
  SetShown(holsterGun, true);
  resourcePickupParticleSystems = CollectSystems(resourcePickupEffects);
  landEmittanceParticleSystems = CollectSystems(landEmittanceEffects);
  // The order of these lists defines the slots: entry k of either list stands for the same place
  // on the back, which RemoveFromStack needs to swap one kind for the other.
  woodBlocks = CollectModels<WoodBlock>(woodBlocksParent, "woodBlocksParent");
  rockBlocks = CollectModels<RockBlock>(rockBlocksParent, "rockBlocksParent");
  // Both kinds share one run of slots. With 3 wood and 2 rock models and two blocks stacked, a
  // rock would need rock model 2, which does not exist, so AddToStack leaves it out.
  if (rockBlocks.size() < woodBlocks.size()) {
    engine::Log::Error("CharacterRenderer: " + std::to_string(woodBlocks.size()) +
                       " wood slot models but only " + std::to_string(rockBlocks.size()) +
                       " rock ones; rock beyond them is carried but not shown");
  }
  SetShown(oxygenFillParticleEffect, false);
  InstallSceneListeners();
}

// Dereferences the character unchecked, so it may be called only after Awake has found one.
void CharacterRenderer::InstallCharacterListeners() {
  vorn::Character& c = *character;
  c.onWoodAdded.AddListener({this, &CharacterRenderer::OnWoodAdded});
  c.onWoodRemoved.AddListener({this, &CharacterRenderer::OnWoodRemoved});
  c.onRocksAdded.AddListener({this, &CharacterRenderer::OnRocksAdded});
  c.onRocksRemoved.AddListener({this, &CharacterRenderer::OnRocksRemoved});
  c.onBlockMonetizationStarted.AddListener({this, &CharacterRenderer::MonetizeOneBlock});
  c.onPrinterBlockTransferStarted.AddListener(
      {this, &CharacterRenderer::OnPrinterBlockTransferStarted});
  c.onCharacterDied.AddListener({this, &CharacterRenderer::OnDied});
}

void CharacterRenderer::InstallSceneListeners() {
  GameEvents* events = GameEvents::SceneInstance();
  // Without a scene instance of the events the stack and death reactions still work, as they come
  // from the character itself.
  if (!events) return;
  events->onDissolveChunkCreated.AddListener({this, &CharacterRenderer::OnDissolveChunkCreated});
  events->onDissolveChunkDestroyed.AddListener(
      {this, &CharacterRenderer::OnDissolveChunkDestroyed});
  events->onLandChunkCreated.AddListener({this, &CharacterRenderer::OnLandChunkCreated});
  events->onLandChunkDestroyed.AddListener({this, &CharacterRenderer::OnLandChunkDestroyed});
  // The flag is read once, during Awake; changing it later neither adds nor drops the listener.
  if (showOxygenFxOnHit)
    events->onOxygenDamageDealt.AddListener({this, &CharacterRenderer::ShowOxygenFx});
}

void CharacterRenderer::Start() {
  OnWoodAdded(0);
  OnRocksAdded(0);
  if (character) character->onJump.AddListener({this, &CharacterRenderer::OnJump});
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onGameWonStateEntered.AddListener({this, &CharacterRenderer::OnGameWonStateEntered});
    // At a loss the ragdoll has already switched the animator off, so this
    // shows nothing; kept so a lost level that keeps its animator celebrates
    // the same way a won one does.
    events->onGameLost.AddListener({this, &CharacterRenderer::OnGameWonStateEntered});
  }
}

// Removal names the same object and method pair that Start registered.
void CharacterRenderer::OnDestroy() {
  if (character) character->onJump.RemoveListener({this, &CharacterRenderer::OnJump});
}

// --- every frame ---------------------------------------------------------------------

void CharacterRenderer::Update() {
  const float dt = GetRuntime().GetTime().deltaTime;
  if (animator && character) {
    animator->SetFloat(kSpeed, character->CurrentSidewaysSpeedNormalized());
    animator->SetBool(kIsOnGround, character->IsOnGround());
  }
  // Layer indices start at 0, so a controller needs at least two layers before kGunLayer can be
  // read or written.
  if (animator && animator->LayerCount() > kGunLayer) {
    // Each frame covers a share of the remaining distance, so the weight moves fast at first and
    // then settles. At 0.02 s and speed 5 the share is 0.1: from 0 toward 1 it goes 0.1, 0.19,
    // 0.271.
    const float weight = animator->GetLayerWeight(kGunLayer);
    animator->SetLayerWeight(kGunLayer,
                             engine::math::Lerp(weight, targetLayerWeight, dt * gunPullOutSpeed));
  }
  PullPickupParticles(dt);
  // Only the y scale changes, so the gauge grows along one axis: with the ceiling at 100, an
  // oxygen of 50 gives 0.5.
  if (oxygenFill && character) {
    oxygenFill->GetTransform().SetLocalScale(
        {1, character->CurrentOxygen() / vorn::Character::kOxygenCeiling, 1});
  }
}

void CharacterRenderer::PullPickupParticles(float dt) {
  const engine::Transform* target = ResourcePickupTarget();
  if (!target) return;
  const engine::Vec3 targetWorld = target->Position();
  for (const engine::Ref<engine::ParticleSystem>& system : resourcePickupParticleSystems) {
    if (!system) continue;
    // Particle positions are stored in the system's own space. For a local system the world target
    // is converted first; otherwise the difference below would mix two coordinate frames.
    const bool local = system->simulationSpace == engine::ParticleSystem::SimulationSpace::Local;
    const engine::Vec3 to =
        local ? system->GetTransform().InverseTransformPoint(targetWorld) : targetWorld;
    for (engine::Particle& p : system->Particles()) {
      // Older particles are pulled harder: the stream converges on the target.
      const float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
      // Age runs from 0 at birth to 1 at the end of life, and a zero lifetime counts as 1 to avoid
      // dividing by zero. At half age, 0.02 s and speed 6, t is 0.06, or 6% of the way. The clamp
      // stops a long frame from throwing particles past the target.
      const float t = engine::math::Clamp01(age * dt * resourcePickupEffectsSpeed);
      p.position += (to - p.position) * t;
    }
  }
}

// --- the stack -----------------------------------------------------------------------

template <class T>
void CharacterRenderer::AddToStack(std::vector<engine::Ref<T>>& models, int count) {
  for (int i = 0; i < count; ++i) {
    // The size is read again on each pass, so every block added moves the next one up a slot.
    // Because the model comes from that same index, entry k is model k of its kind, which
    // RemoveFromStack depends on.
    T* model = ModelAt(models, resourceBlocks.size());
    if (!model) continue;  // beyond the last model: carried, not shown
    SetShown(model, true);
    resourceBlocks.emplace_back(model);
  }
}

template <class T>
void CharacterRenderer::RemoveFromStack(int count) {
  for (int n = 0; n < count; ++n) {
    // The search runs from the top down, so the uppermost block of the kind leaves even when other
    // blocks lie above it.
    auto topmost =
        std::find_if(resourceBlocks.rbegin(), resourceBlocks.rend(),
                     [](const engine::Ref<Block>& b) { return dynamic_cast<T*>(b.Get()); });
    // No block of this kind is shown, for instance when the one leaving was beyond the last model;
    // the visible stack stays as it is.
    if (topmost == resourceBlocks.rend()) continue;
    // Every block above the removed one moves down a slot; the gap closes
    // from above and the order of the rest is kept.
    const size_t from = static_cast<size_t>(resourceBlocks.rend() - topmost) - 1;
    // Going upward reads each entry before it is overwritten. For wood, rock, rock with the wood
    // leaving, from is 0: slots 0 and 1 turn to rock, then the old top in slot 2 is hidden and
    // popped. If the top itself leaves, the loop does not run.
    for (size_t s = from; s + 1 < resourceBlocks.size(); ++s) {
      // Only the kind moves down, not the model: models stay fixed at their slot. The model for
      // slot s exists because a longer index of the same list was already in use at s + 1.
      const bool wood = dynamic_cast<WoodBlock*>(resourceBlocks[s + 1].Get()) != nullptr;
      WoodBlock* woodModel = ModelAt(woodBlocks, s);
      RockBlock* rockModel = ModelAt(rockBlocks, s);
      SetShown(woodModel, wood);
      SetShown(rockModel, !wood);
      resourceBlocks[s] = wood ? engine::Ref<Block>(woodModel) : engine::Ref<Block>(rockModel);
    }
    SetShown(resourceBlocks.back().Get(), false);
    resourceBlocks.pop_back();
  }
}

void CharacterRenderer::OnWoodAdded(int amountOfWoodAdded) {
  AddToStack(woodBlocks, amountOfWoodAdded);
}

void CharacterRenderer::OnRocksAdded(int amountOfRocksAdded) {
  AddToStack(rockBlocks, amountOfRocksAdded);
}

void CharacterRenderer::OnWoodRemoved(int amountOfWoodRemoved) {
  RemoveFromStack<WoodBlock>(amountOfWoodRemoved);
}

void CharacterRenderer::OnRocksRemoved(int amountOfRocksRemoved) {
  RemoveFromStack<RockBlock>(amountOfRocksRemoved);
}

// Leaves topIsWood unwritten when it returns null, so callers test the result before using the
// flag.
engine::Object* CharacterRenderer::CopyTopBlock(bool& topIsWood) {
  Block* top = resourceBlocks.empty() ? nullptr : resourceBlocks.back().Get();
  // Nothing shown, nothing to send: the block stays carried.
  if (!top) return nullptr;
  topIsWood = dynamic_cast<WoodBlock*>(top) != nullptr;
  const engine::Transform& from = top->GetTransform();
  engine::Object* parent = from.Parent() ? &from.Parent()->GetObject() : nullptr;
  engine::Object& copy = GetRuntime().Instantiate(top->GetObject(), parent);
  engine::Transform& to = copy.GetTransform();
  // The copy shares the original's parent, so equal local values put it exactly over the original.
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  return &copy;
}

void CharacterRenderer::MonetizeOneBlock(BlockMonetizer* blockMonetizer) {
  if (!character) return;
  bool wood = false;
  // The copy must come before the removal below, which hides the top model and may change which
  // block is on top.
  engine::Object* copy = CopyTopBlock(wood);
  if (!copy) return;
  const GameSettings* settings = AssetAccessor::Settings();
  MonetizeBlock& flight = copy->AddComponent<MonetizeBlock>();
  flight.SetTargetCharacter(character.Get());
  flight.SetBlockMonetizer(blockMonetizer);
  // Without settings the block still flies and leaves the stack, but is worth 0.
  flight.SetMoney(settings ? (wood ? settings->WoodValue() : settings->RockValue()) : 0);
  // Hides the top block: the copy seems to leave the stack.
  if (wood) {
    character->RemoveWood(1);
  } else {
    character->RemoveRocks(1);
  }
}

void CharacterRenderer::OnPrinterBlockTransferStarted(PrintableObject* printableObject) {
  if (!character || !printableObject) return;
  using Kind = DissolvableObject::ResourceTypeEnum;
  const vorn::Character& c = *character;
  Kind kind;
  // Wood goes first; rock gets its turn once enough wood is counted as in transfer or the
  // character carries none. With 2 wood needed and 1 in transfer, this call sends wood and raises
  // the count to 2; if that count still stands at the next call, rock is tried.
  if (printableObject->WoodBeingTransferred() < printableObject->WoodNeeded() &&
      c.CurrentWoodAmount() > 0) {
    kind = Kind::Wood;
  } else if (printableObject->RockBeingTransferred() < printableObject->RockNeeded() &&
             c.CurrentRockAmount() > 0) {
    kind = Kind::Rock;
  } else {
    return;
  }
  // The copy is the top of the stack whatever its kind: with a rock on top
  // and wood needed, the rock model flies while a wood block leaves.
  bool topIsWood = false;
  engine::Object* copy = CopyTopBlock(topIsWood);
  // Returning before the counts change keeps printer and character in step: no block is marked as
  // in transfer without one leaving.
  if (!copy) return;
  TransferBlockToPrinter& flight = copy->AddComponent<TransferBlockToPrinter>();
  flight.SetTargetCharacter(character.Get());
  flight.SetPrintableObject(printableObject);
  flight.SetResourceType(kind);
  if (kind == Kind::Wood) {
    printableObject->SetWoodBeingTransferred(printableObject->WoodBeingTransferred() + 1);
    character->RemoveWood(1);
  } else {
    printableObject->SetRockBeingTransferred(printableObject->RockBeingTransferred() + 1);
    character->RemoveRocks(1);
  }
}

// --- gun and chunk effects -------------------------------------------------------------

void CharacterRenderer::OnChunkEvent(float layerWeight, bool handgunActive) {
  // Sets only the goal; Update moves the layer there over several frames, while the gun objects
  // swap at once.
  targetLayerWeight = layerWeight;
  SetShown(handGun, handgunActive);
  SetShown(holsterGun, !handgunActive);
}

void CharacterRenderer::StartParticleSystems(
    const std::vector<engine::Ref<engine::ParticleSystem>>& list) {
  for (const engine::Ref<engine::ParticleSystem>& system : list) {
    if (!system) continue;
    system->Play(true);
    system->GetObject().SetActive(true);
  }
}

void CharacterRenderer::StopParticleSystems(
    const std::vector<engine::Ref<engine::ParticleSystem>>& list) {
  for (const engine::Ref<engine::ParticleSystem>& system : list) {
    if (!system) continue;
    system->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    system->GetObject().SetActive(false);
  }
}

void CharacterRenderer::OnDissolveChunkCreated() {
  // Only the first chunk starts the effects, so further ones do not restart the particles already
  // streaming.
  if (currentNumberOfDissolveChunks == 0) {
    StartParticleSystems(resourcePickupParticleSystems);
    OnChunkEvent(1, true);
  }
  ++currentNumberOfDissolveChunks;
}

void CharacterRenderer::OnDissolveChunkDestroyed() {
  // Tested before the decrement: 1 means the last chunk is going. With three in flight, the first
  // two removals only lower the count.
  if (currentNumberOfDissolveChunks == 1) {
    StopParticleSystems(resourcePickupParticleSystems);
    OnChunkEvent(0, false);
  }
  --currentNumberOfDissolveChunks;
}

// Unlike resource chunks, land chunks keep no count, so every call acts directly.
void CharacterRenderer::OnLandChunkCreated() {
  StartParticleSystems(landEmittanceParticleSystems);
  OnChunkEvent(1, true);
}

void CharacterRenderer::OnLandChunkDestroyed() {
  StopParticleSystems(landEmittanceParticleSystems);
  OnChunkEvent(0, false);
}

// --- animation reactions ----------------------------------------------------------------

void CharacterRenderer::OnJump() {
  if (animator) animator->SetTrigger(kJump);
}

void CharacterRenderer::OnDied() {
  // At once, not smoothed; and it stays holstered whatever still flies in.
  targetLayerWeight = 0;
  if (animator) {
    // Writing the weight skips the easing in Update, and the zero target set above keeps Update
    // from raising it again.
    if (animator->LayerCount() > kGunLayer) animator->SetLayerWeight(kGunLayer, 0);
    animator->SetTrigger(kDie);
  }
  HolsterGun();
}

void CharacterRenderer::HolsterGun() {
  SetShown(handGun, false);
  SetShown(holsterGun, true);
  SetShown(resourcePickupEffects, false);
}

void CharacterRenderer::OnGameWonStateEntered() {
  if (!animator) return;
  // An animator slowed or halted earlier would otherwise play the celebration at that speed.
  animator->speed = 1;
  animator->Play(kCelebrate);
}

// --- oxygen hit effect --------------------------------------------------------------------

void CharacterRenderer::ShowOxygenFx(ProjectileDamageTrigger* /*hit*/) {
  // The earlier routine must go first, or its timer would hide the effect too early. With a
  // lifetime of 1 s and hits at 0 and 0.5 s, the effect ends at 1.5 s.
  if (showOxygenFxRoutine) StopRoutine(showOxygenFxRoutine);
  showOxygenFxRoutine = StartRoutine(ShowingOxygenFx());
}

engine::Routine CharacterRenderer::ShowingOxygenFx() {
  SetShown(oxygenFillParticleEffect, true);
  co_await engine::WaitSeconds{oxygenFxLifetime};
  SetShown(oxygenFillParticleEffect, false);
  // Cleared so that the next hit does not try to stop a routine that has already finished.
  showOxygenFxRoutine = {};
}

}  // namespace vorn
