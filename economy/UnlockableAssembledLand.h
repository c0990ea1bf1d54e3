#pragma once
// A land plot that builds itself while it is paid: every unit paid launches a
// burst of the land's chunks (a pre-fractured copy, the direct children of
// fracturedPiecesParent) out of the character's pickup point; each flies to
// its place, turns solid on arrival, and the character turns toward it. On
// completion a last burst flies, and once the chunks shown have had time to
// settle the finished land replaces them all at once.
//
// Bursts and turns are paced on real time (as the payment is); several may
// run at once and share the latest chunk's look target. A chunk is claimed
// (made active) when it is launched, so none flies twice. Leaving the plot
// mid-payment stops only the blow effect: bursts under way finish and their
// chunks stay. A partly built plot starts afresh when the scene is loaded.

#include <functional>
#include <optional>
#include <vector>

#include "core/EventWrapper.h"
#include "economy/UnlockableLand.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"

namespace vorn {

class EconomyCharacter;
class ItemJumper;

class UnlockableAssembledLand : public UnlockableLand {
  ENGINE_COMPONENT(UnlockableAssembledLand)

 public:
  static constexpr const char* kNoChunksError =
      "fracturedPiecesParent has no chunks: the plot cannot build itself";

  void Start() override;
  void OnValidate() override;

  void OnResourcePaid(ResourceType type);
  void OnHandingInChanged(bool handingIn);
  void OnHandInComplete();
  void BlowChunks();
  void PlayBlowAnimation();
  void StopBlowAnimation();
  // Launches the hidden chunk nearest to `character`; null when none is left.
  engine::Object* DisplayClosestChunk(const EconomyCharacter& character);
  void AssignMeshRenderer(ItemJumper& jumper);
  void LookAtCurrentChunk();
  void SetMiscellaneousChildState(bool state);

  // The event that the current bursts raise when they end; each end replaces
  // it, so a listener hears only the end of the next burst.
  EventWrapper<>& OnCurrentChunksComplete() { return *onCurrentChunksComplete; }

  // --- authored --------------------------------------------------------------
  engine::Ref<engine::Object> fracturedPiecesParent;
  std::vector<engine::Ref<engine::Object>> miscellaneousChildren;
  bool playerFacesNewChunks = true;

  // --- run time --------------------------------------------------------------
  std::function<engine::Vec3(const engine::Object&)> getLookAtTarget;
  EventWrapper<> onNewChunkCreated;
  std::optional<EventWrapper<>> onCurrentChunksComplete{std::in_place};
  std::vector<engine::Ref<engine::Object>> fracturedChunks;
  float waitTimePerChunk = 0;
  float chunksPerResource = 0;
  engine::WaitRealSeconds waitSecondsPerChunk;
  engine::Quat startRotationForLookAt{1, 0, 0, 0};
  engine::Vec3 currentChunkPosition{0};

 protected:
  void UnlockLand() override {}

 private:
  engine::Routine BlowingChunks();
  engine::Routine LookingAtCurrentChunk();
  engine::Routine WaitAndComplete();
  void CollectChunks();
  int ActiveChunkCount() const;
};

}  // namespace vorn
