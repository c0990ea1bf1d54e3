/*
 * Takes a source round a loop: whole, coming apart, growing back, whole. A collecting character
 * calls RemoveChunkIfNeeded, which detaches a piece once the countdown run by FixedUpdate has
 * expired; the piece's DissolveChunk reports its landing to OnChunkCollected. When a landing finds
 * remainingChunks empty, the list is refilled and isGrowing is set, and Update then steps the
 * regrowth until FinishGrowing clears the flag. The set-up must come first, since it fills the
 * piece lists, the starting scale and the first interval that the other steps use.
 */
#include "economy/DissolvableObject.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/DissolvableObjectSingleMesh.h"
#include "economy/DissolveChunk.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "world/ParticleEffectController.h"

namespace vorn {

// --- creation ------------------------------------------------------------------

void DissolvableObject::Awake() {
  SetUpDissolvableObject();
}

// A missing reference is logged and the rest of the set-up still runs, so the later methods test
// each reference before they use it.
void DissolvableObject::SetUpDissolvableObject() {
  const std::string& name = GetObject().Name();
  if (engine::Object* pieces = fracturedPiecesParent.Get()) {
    // Pieces fly on bodies of their own, added on their first flight.
    for (engine::Rigidbody* body : pieces->GetComponentsInChildren<engine::Rigidbody>())
      GetRuntime().Destroy(*body);
    // Emptied first so that a repeated set-up does not list a piece twice. Both lists keep child
    // order, which decides between pieces of equal height.
    fracturedChunks.clear();
    remainingChunks.clear();
    for (const auto& child : pieces->Children()) {
      fracturedChunks.emplace_back(child.get());
      remainingChunks.emplace_back(child.get());
    }
    pieces->SetActive(false);
  } else {
    engine::Log::Error("DissolvableObject on '" + name +
                       "' has no fracturedPiecesParent; it cannot be collected");
  }
  if (engine::Object* mesh = singleMesh.Get()) {
    mesh->SetActive(true);
    // A copy of a live object already carries one.
    auto* tag = mesh->GetComponent<DissolvableObjectSingleMesh>();
    if (!tag) tag = &mesh->AddComponent<DissolvableObjectSingleMesh>();
    // Assigned to a found tag as well as a new one, so a search that hits this mesh leads to this
    // object.
    tag->owningDissolvableObject = this;
    singleMeshRenderer = mesh->GetComponent<engine::MeshRenderer>();
  } else {
    engine::Log::Error("DissolvableObject on '" + name +
                       "' has no singleMesh; the character cannot find it");
  }
  if (engine::Transform* scaled = SingleMeshScaleTransform())
    startingSingleMeshScale = scaled->LocalScale();
  isGrowing = false;
  isDissolving = false;
  currentChunkDissolveInterval = chunkDissolveMaxInterval;
}

// Prefers the renderer's transform, falls back to singleMesh and gives null when neither is set,
// so callers check the result.
engine::Transform* DissolvableObject::SingleMeshScaleTransform() const {
  if (singleMeshRenderer) return &singleMeshRenderer->GetTransform();
  return singleMesh ? &singleMesh->GetTransform() : nullptr;
}

void DissolvableObject::OnValidate() {
  const int pieces = fracturedPiecesParent ? fracturedPiecesParent->ChildCount() : 0;
  // The outer max comes last on purpose: 7 resources on 4 pieces become 4, 0 becomes 1, and with
  // no pieces at all the inner 0 is still raised to 1.
  const int kept = std::max(1, std::min(totalResources, pieces));
  if (kept != totalResources) {
    engine::Log::Warning("DissolvableObject on '" + GetObject().Name() + "': totalResources " +
                         std::to_string(totalResources) + " set to " + std::to_string(kept) +
                         " (between 1 and its " + std::to_string(pieces) + " pieces)");
    totalResources = kept;
  }
  // Written as a negation so that a NaN is reported too, which a test for <= 0 would let through.
  if (!(growBackScaleUpTime > 0)) {
    engine::Log::Error("DissolvableObject on '" + GetObject().Name() +
                       "': growBackScaleUpTime must be above 0, is " +
                       std::to_string(growBackScaleUpTime));
  }
  const GameSettings* settings = engine::Runtime::Current() ? AssetAccessor::Settings() : nullptr;
  if (!settings) return;
  // A piece still in flight when the object reappears would vanish with the
  // hidden pieces' parent.
  const float journey = settings->chunkExplodeTime + settings->chunkDissolveTime;
  if (growBackTime < journey) {
    engine::Log::Error("DissolvableObject on '" + GetObject().Name() + "': growBackTime " +
                       std::to_string(growBackTime) +
                       " is shorter than a piece's journey (chunkExplodeTime + "
                       "chunkDissolveTime = " +
                       std::to_string(journey) + ")");
  }
}

// --- detaching -----------------------------------------------------------------

void DissolvableObject::FixedUpdate() {
  // Runs whether or not anyone is collecting, so the countdown also expires while the character is
  // away.
  StepDissolveCadence(GetRuntime().GetTime().deltaTime);
}

// Stops at the first value not above 0: from 0.05 with steps of 0.02 it goes 0.03, 0.01, -0.01 and
// rests there.
void DissolvableObject::StepDissolveCadence(float step) {
  if (timeToNextChunkDissolve > 0) timeToNextChunkDissolve -= step;
}

int DissolvableObject::RemoveChunkIfNeeded(EconomyCharacter& character) {
  if (timeToNextChunkDissolve > 0) return 0;
  const int amount = RemoveTopmostChunk(character);
  // Shrinks even when nothing came loose; time below zero is dropped.
  currentChunkDissolveInterval =
      std::max(currentChunkDissolveInterval - chunkDissolveIntervalDecreasePerChunk,
               chunkDissolveMinInterval);
  timeToNextChunkDissolve = currentChunkDissolveInterval;
  return amount;
}

int DissolvableObject::RemoveTopmostChunk(EconomyCharacter& character) {
  // During growth remainingChunks is already full again, so without this test pieces would leave
  // an object that is not whole yet.
  if (isGrowing) return 0;
  isDissolving = true;
  if (fracturedPiecesParent) fracturedPiecesParent->SetActive(true);
  // The collider stays, so the object can still be found.
  if (singleMeshRenderer) singleMeshRenderer->SetEnabled(false);

  auto chosen = remainingChunks.end();
  // Heights can be negative, so the search starts from the lowest float and not from 0.
  float highest = std::numeric_limits<float>::lowest();
  for (auto it = remainingChunks.begin(); it != remainingChunks.end(); ++it) {
    if (!*it) continue;
    const float height = (*it)->GetTransform().Position().y;
    // Strictly greater, so of equal heights the earlier child wins. The height is the world one,
    // so it follows the object's placement.
    if (height > highest) {
      highest = height;
      chosen = it;
    }
  }
  if (chosen == remainingChunks.end()) return 0;

  engine::Object& piece = **chosen;
  // Read before the erase below. With three pieces the sizes are 3, 2, 1, so the chunks carry 0, 0
  // and then the whole total.
  const bool last = remainingChunks.size() == 1;
  DissolveChunk& chunk = piece.AddComponent<DissolveChunk>();
  chunk.SetTargetCharacter(&character);
  chunk.SetOwningDissolvableObject(this);
  chunk.SetResourceType(resourceType);
  chunk.SetResourceAmount(last ? totalResources : 0);
  // This ends the use of the iterator but not of the piece, which its parent still owns.
  remainingChunks.erase(chosen);
  chunk.onChunkCollected.AddListener({this, &DissolvableObject::OnChunkCollected});
  return chunk.ResourceAmount();
}

void DissolvableObject::OnChunkCollected(DissolveChunk* dissolveChunk) {
  if (dissolveChunk)
    dissolveChunk->onChunkCollected.RemoveListener({this, &DissolvableObject::OnChunkCollected});
  // Also turns away late landings: the first one after the last detach refills the list, so pieces
  // landing after it find the count above 0 and do not restart the wait.
  if (NumberOfChunksLeft() > 0) return;
  remainingChunks = fracturedChunks;
  isGrowing = true;
  growBackTimeLeft = growBackTime;
  scaleUpTime = 0;
}

// --- regrowth ------------------------------------------------------------------

void DissolvableObject::Update() {
  if (isGrowing) StepRegrowth(GetRuntime().GetTime().deltaTime);
}

// Each call does one phase: the wait, then the scale-up, which starts in the frame after the
// reappearance.
void DissolvableObject::StepRegrowth(float frame) {
  if (growBackTimeLeft > 0) {
    growBackTimeLeft -= frame;
    if (growBackTimeLeft <= 0) Reappear();
    isDissolving = false;
    return;
  }
  engine::Transform* scaled = SingleMeshScaleTransform();
  // The scale is set from the time before this frame is added. With 0.5 to fill and frames of
  // 0.125 it shows 0, 0.25, 0.5 and 0.75, and the fourth frame then ends at full size.
  if (scaleUpTime < growBackScaleUpTime) {
    if (scaled) {
      scaled->SetLocalScale(startingSingleMeshScale *
                            engine::math::Clamp01(scaleUpTime / growBackScaleUpTime));
    }
    scaleUpTime += frame;
    if (scaleUpTime >= growBackScaleUpTime) FinishGrowing();
  } else {
    // A scale-up time of 0 or less would otherwise keep the object growing
    // for ever.
    FinishGrowing();
  }
  isDissolving = false;
}

void DissolvableObject::Reappear() {
  // Landed pieces are inactive themselves. Their own flags are switched on here, so activating the
  // parent at the next first detach is enough to show them all.
  for (const auto& piece : remainingChunks) {
    if (piece) piece->SetActive(true);
  }
  // The pieces stay hidden under their parent until the next first detach.
  if (fracturedPiecesParent) fracturedPiecesParent->SetActive(false);
  if (singleMeshRenderer) singleMeshRenderer->SetEnabled(true);
  // The mesh still has its full scale from before; without the zero it would appear at full size
  // for a frame and then start growing.
  if (engine::Transform* scaled = SingleMeshScaleTransform())
    scaled->SetLocalScale(engine::Vec3(0));
  SpawnEffects(resourceGrowBackEffect, growBackStartParticleEffectTransforms, true);
}

// Sets the stored scale itself instead of a computed fraction, so no rounding error builds up over
// the cycles. The interval goes back to its maximum because the next cycle begins at the slow
// pace.
void DissolvableObject::FinishGrowing() {
  isGrowing = false;
  if (engine::Transform* scaled = SingleMeshScaleTransform())
    scaled->SetLocalScale(startingSingleMeshScale);
  currentChunkDissolveInterval = chunkDissolveMaxInterval;
}

// --- effects -------------------------------------------------------------------

void DissolvableObject::PlayDissolveStartParticleEffects() {
  SpawnEffects(dissolveStartParticleEffect, dissolveStartParticleEffectTransforms, false);
}

// A missing effect spawns nothing and a missing place is skipped. Without rotation the instance
// stands upright in world space, however its place is turned.
void DissolvableObject::SpawnEffects(const engine::Ref<engine::Object>& effect,
                                     const std::vector<engine::Ref<engine::Object>>& places,
                                     bool withRotation) {
  if (!effect) return;
  for (const auto& place : places) {
    if (!place) continue;
    const engine::Transform& at = place->GetTransform();
    const engine::Quat rotation = withRotation ? at.Rotation() : engine::math::Identity();
    engine::Object& instance = GetRuntime().Instantiate(*effect, at.Position(), rotation);
    instance.AddComponent<ParticleEffectController>();
  }
}

}  // namespace vorn
