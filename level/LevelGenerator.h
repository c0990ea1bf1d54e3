#pragma once
// Builds the level's island over several frames: chooses the level data for
// the current level number, seeds the shared generator with that number and
// chains the segments so that each entrance sits exactly on the previous
// exit, starting at the generator's own transform. The segments are placed
// on the second frame after StartLevelGeneration and generationComplete is
// set on the fourth.
//
// Broken content never stalls the loading screen: an element that cannot be
// placed (no template, no LevelSegment, no entrance or exit) is skipped with
// one error line naming it, a missing level list or water object is
// reported, and generation still completes.

#include <optional>
#include <vector>

#include "core/GameSettings.h"
#include "core/SceneSingleton.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "level/LevelData.h"
#include "level/LevelSegment.h"

namespace vorn {

class LevelGenerator : public SceneSingleton<LevelGenerator> {
  ENGINE_COMPONENT(LevelGenerator)

 public:
  // Starts the generation routine; generationComplete is set when it ends.
  void StartLevelGeneration();

  // The level chosen for the current level number; none until generation starts.
  const std::optional<GameSettings::LevelGenerationData>& LevelGenerationData() const {
    return levelData;
  }
  const std::vector<engine::Ref<LevelSegment>>& LevelSegments() const { return levelSegments; }
  // The last placed segment; null before the first.
  LevelSegment* FinalSegment() const;
  bool GenerationComplete() const { return generationComplete; }

  // Reports a scene without the water surface beside the generator.
  void OnValidate() override;

  // Position of level `level` in a cycle of `cycleLength` levels: (level - 1)
  // modulo the cycle, never negative, so level numbers below 1 still pick
  // level data inside the lists. -1 for an empty cycle.
  static int LevelIndex(int level, int cycleLength);
  // The level data that level number `level` plays; null for empty lists.
  static const GameSettings::LevelGenerationData* ChooseLevel(
      const GameSettings::LevelCollection& levels, int level);
  // Sum of all weights, those of 0 or less included.
  static float TotalWeight(const std::vector<LevelData::SequenceElementData>& elements);
  // The element a draw of r selects (the earlier one on a shared boundary,
  // weights of 0 or less skipped), or -1 when none does.
  static int ElementForDraw(const std::vector<LevelData::SequenceElementData>& elements, float r);

  std::optional<GameSettings::LevelGenerationData> levelData;
  std::vector<engine::Ref<LevelSegment>> levelSegments;
  bool generationComplete = false;

 private:
  engine::Routine Generate();
  void BuildLevel();
  void ApplyWaterMaterial();
  void PlaceSequence(const LevelData::Sequence& sequence, size_t sequenceIndex,
                     engine::Transform*& previousExit);
  // False (said once) when the level holds LevelData::kMaxSegments already.
  bool HasRoom();
  void PlaceElement(const LevelData::SequenceElementData& element, size_t sequenceIndex,
                    size_t elementIndex, engine::Transform*& previousExit);
  LevelSegment* InstantiateLevelSegment(const engine::Object& segmentTemplate,
                                        const engine::Transform& previousExit);
  void InterpolateRigidbodies();

  int builtLevel_ = 0;
  bool reportedFull_ = false;
};

}  // namespace vorn
