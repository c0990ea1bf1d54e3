#pragma once
// A tree or rock that the character pulls apart piece by piece. It shows one
// intact mesh until collected from; then it detaches its topmost remaining
// piece at a quickening pace (counted in physics steps), each piece flying
// into the character's gun as a DissolveChunk. The first arrival after the
// last detach starts regrowth: after growBackTime the intact mesh scales up
// from nothing over growBackScaleUpTime and the object is whole again.
//
// Pieces are never destroyed: they return to their place, inactive, and fly
// again in the next cycle. Only the small DissolveChunk comes and goes.
//
// A derived source (an enemy that dissolves) can change the set-up, the
// cadence and the regrowth through the protected hooks below.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace vorn {

class EconomyCharacter;
class DissolveChunk;

class DissolvableObject : public engine::Component {
  ENGINE_COMPONENT(DissolvableObject)

 public:
  // The kind of a source and of a carried block.
  enum class ResourceTypeEnum : int32_t { Wood = 0, Rock = 1 };

  // --- properties ------------------------------------------------------------
  int NumberOfChunksLeft() const { return static_cast<int>(remainingChunks.size()); }
  bool IsGrowing() const { return isGrowing; }
  bool IsDissolving() const { return isDissolving; }
  engine::Vec3 MinChunkExplodeForces() const { return minChunkExplodeForces; }
  void SetMinChunkExplodeForces(const engine::Vec3& v) { minChunkExplodeForces = v; }
  engine::Vec3 MaxChunkExplodeForces() const { return maxChunkExplodeForces; }
  void SetMaxChunkExplodeForces(const engine::Vec3& v) { maxChunkExplodeForces = v; }
  float ChunkAngularVelocity() const { return chunkAngularVelocity; }
  void SetChunkAngularVelocity(float v) { chunkAngularVelocity = v; }
  float ChunkExtraGravity() const { return chunkExtraGravity; }
  void SetChunkExtraGravity(float v) { chunkExtraGravity = v; }

  // --- operations ------------------------------------------------------------
  // Called in every physics step in which `character` collects from this
  // object; detaches at most one piece and returns the amount it carries
  // (non-zero only for the last piece of a cycle).
  virtual int RemoveChunkIfNeeded(EconomyCharacter& character);
  // One dust effect at each of dissolveStartParticleEffectTransforms.
  void PlayDissolveStartParticleEffects();
  // Listener of each flying chunk's onChunkCollected.
  void OnChunkCollected(DissolveChunk* dissolveChunk);

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  // Keeps totalResources within 1 and the piece count; reports regrowth
  // times that would hide pieces still in flight or never finish.
  void OnValidate() override;

  // --- authored --------------------------------------------------------------
  ResourceTypeEnum resourceType = ResourceTypeEnum::Wood;
  int totalResources = 1;
  engine::Ref<engine::Object> singleMesh;
  engine::Ref<engine::Object> fracturedPiecesParent;
  float growBackTime = 0;
  float growBackScaleUpTime = 0;
  float chunkDissolveMinInterval = 0;
  float chunkDissolveMaxInterval = 0;
  float chunkDissolveIntervalDecreasePerChunk = 0;
  engine::Ref<engine::Object> dissolveStartParticleEffect;
  engine::Ref<engine::Object> resourceGrowBackEffect;
  std::vector<engine::Ref<engine::Object>> dissolveStartParticleEffectTransforms;
  std::vector<engine::Ref<engine::Object>> growBackStartParticleEffectTransforms;
  engine::Vec3 minChunkExplodeForces{0};
  engine::Vec3 maxChunkExplodeForces{0};
  float chunkAngularVelocity = 0;
  float chunkExtraGravity = 0;

  // --- run time --------------------------------------------------------------
  engine::Ref<engine::MeshRenderer> singleMeshRenderer;
  // Every piece, in child order; filled on creation and never changed.
  std::vector<engine::Ref<engine::Object>> fracturedChunks;
  // Pieces not yet detached in the current cycle.
  std::vector<engine::Ref<engine::Object>> remainingChunks;
  float growBackTimeLeft = 0;
  float scaleUpTime = 0;
  engine::Vec3 startingSingleMeshScale{1};
  // Waiting to reappear or scaling up: cannot be collected.
  bool isGrowing = false;
  float currentChunkDissolveInterval = 0;
  float timeToNextChunkDissolve = 0;
  bool isDissolving = false;

 protected:
  // Creation: pieces listed, bodies removed, the intact mesh shown and tagged.
  virtual void SetUpDissolvableObject();
  // Per physics step: counts the detach countdown down to at most one step
  // below zero.
  virtual void StepDissolveCadence(float step);
  // Per frame while growing: the wait, the reappearance, the scale-up.
  virtual void StepRegrowth(float frame);

  // Detaches the highest remaining piece toward `character`; the amount it
  // carries, 0 when nothing was detached.
  int RemoveTopmostChunk(EconomyCharacter& character);

 private:
  engine::Transform* SingleMeshScaleTransform() const;
  void Reappear();
  void FinishGrowing();
  // One self-cleaning instance of `effect` at each of `places`.
  void SpawnEffects(const engine::Ref<engine::Object>& effect,
                    const std::vector<engine::Ref<engine::Object>>& places, bool withRotation);
};

}  // namespace vorn
