/*
 * Chains level segments end to end beneath one object, spread over several frames by a coroutine.
 * StartLevelGeneration launches Generate, which waits, calls BuildLevel, waits again and then sets
 * generationComplete. BuildLevel picks an entry by the saved level number, seeds the random
 * generator and passes a previousExit pointer through PlaceSequence to PlaceElement, which moves
 * it to the exit of the segment just placed. The placing helpers dereference levelData, so it has
 * to be assigned before they run. The static functions that choose levels and weighted elements
 * don't touch this state.
 */
#include "level/LevelGenerator.h"

#include <exception>
#include <string>

#include "core/AssetAccessor.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "level/LevelCharacter.h"
#include "level/StartSegment.h"

namespace vorn {

namespace {

constexpr const char* kWaterTag = "Water";

// Accepts null data and data with an empty path, so log calls can pass the pointer unchecked.
std::string LevelName(const std::shared_ptr<LevelData>& data) {
  if (!data) return "(none)";
  return data->Path().empty() ? std::string("(unnamed level data)") : "'" + data->Path() + "'";
}

// Depth-first search that ends at the first match. Tag and MeshRenderer must sit on the same
// object: a tagged parent whose renderer is on a child does not count.
bool HasWaterSurface(const engine::Object& root) {
  if (root.CompareTag(kWaterTag) && root.GetComponent<engine::MeshRenderer>()) return true;
  for (const auto& child : root.Children()) {
    if (HasWaterSurface(*child)) return true;
  }
  return false;
}

}  // namespace

void LevelGenerator::StartLevelGeneration() {
  // Cleared before the routine starts, so polling GenerationComplete cannot return a result left
  // from an earlier run.
  generationComplete = false;
  StartRoutine(Generate());
}

LevelSegment* LevelGenerator::FinalSegment() const {
  return levelSegments.empty() ? nullptr : levelSegments.back().Get();
}

void LevelGenerator::OnValidate() {
  // Authored scenes keep the water inside the generator's root object, so the
  // check can see it without a running scene.
  engine::Object& root = GetObject().Root();
  if (!HasWaterSurface(root))
    engine::Log::Error("LevelGenerator on '" + std::string(Name()) + "': no object tagged \"" +
                       kWaterTag + "\" with a MeshRenderer in '" + root.Name() + "'");
}

int LevelGenerator::LevelIndex(int level, int cycleLength) {
  if (cycleLength <= 0) return -1;
  // In 64 bits: level - 1 cannot overflow for the lowest stored level.
  long long index = (static_cast<long long>(level) - 1) % cycleLength;
  // The C++ remainder takes the sign of the dividend: level -3 in a cycle of 5 gives -4 % 5 = -4,
  // and adding 5 makes it index 1.
  if (index < 0) index += cycleLength;
  return static_cast<int>(index);
}

// One index runs over both lists, fixed levels first. With 3 fixed and 2 random levels, level 4
// has index 3 and gets randomLevels[0]. The result points into the given lists, so it holds only
// while they stay unchanged.
const GameSettings::LevelGenerationData* LevelGenerator::ChooseLevel(
    const GameSettings::LevelCollection& levels, int level) {
  const int fixedCount = static_cast<int>(levels.fixedLevels.size());
  const int index = LevelIndex(level, levels.CycleLength());
  if (index < 0) return nullptr;
  if (index < fixedCount) return &levels.fixedLevels[index];
  return &levels.randomLevels[index - fixedCount];
}

float LevelGenerator::TotalWeight(const std::vector<LevelData::SequenceElementData>& elements) {
  float total = 0.0f;
  for (const LevelData::SequenceElementData& element : elements)
    total += element.percentageChance;
  return total;
}

// Lays the positive weights end to end from 0 and returns the first interval that contains r, both
// ends included. Weights 2, 0, 2 give the intervals 0 to 2 and 2 to 4, so r = 2 selects element 0
// and r = 2.001 selects element 2.
int LevelGenerator::ElementForDraw(const std::vector<LevelData::SequenceElementData>& elements,
                                   float r) {
  float lower = 0.0f;
  for (size_t i = 0; i < elements.size(); ++i) {
    const float weight = elements[i].percentageChance;
    // Without this skip a zero weight would still own a single point: with weights 0 and 2, r = 0
    // would select element 0.
    if (weight <= 0.0f) continue;
    if (lower <= r && r <= lower + weight) return static_cast<int>(i);
    lower += weight;
  }
  // Reached for an empty list, for a list without positive weights and for an r outside the summed
  // intervals.
  return -1;
}

engine::Routine LevelGenerator::Generate() {
  co_await engine::WaitFrame{};
  co_await engine::WaitFrame{};
  // A fault while building must not keep the loading screen up for ever.
  try {
    BuildLevel();
  } catch (const std::exception& e) {
    // Segments placed before the throw stay in levelSegments, and the routine carries on to
    // completion.
    engine::Log::Error("LevelGenerator: building the level failed: " + std::string(e.what()));
  }
  co_await engine::WaitFrame{};
  co_await engine::WaitFrame{};
  InterpolateRigidbodies();
  if (!StartSegment::SceneInstance())
    engine::Log::Error("LevelGenerator: the level has no StartSegment");
  engine::Log::Info("LevelGenerator: level " + std::to_string(builtLevel_) + " built from " +
                    LevelName(levelData ? levelData->levelData : nullptr) + ": " +
                    std::to_string(levelSegments.size()) + " segments");
  // Set after the last step, so a poller sees true only when placement has ended and the bodies
  // have been switched to interpolation.
  generationComplete = true;
}

void LevelGenerator::BuildLevel() {
  if (LevelCharacter* character = LevelCharacter::SceneInstance()) character->SetEnabled(false);

  const GameSettings* settings = AssetAccessor::Settings();
  const SaveDataManager* save = SaveDataManager::SceneInstance();
  if (!save) engine::Log::Error("LevelGenerator: no SaveDataManager; building level 1");
  const int level = save ? save->CurrentLevel() : 1;
  builtLevel_ = level;
  const GameSettings::LevelGenerationData* chosen =
      settings ? ChooseLevel(settings->Levels(), level) : nullptr;
  if (!chosen) {
    engine::Log::Error(settings ? "LevelGenerator: GameSettings.levels has no level at all; the "
                                  "island is empty"
                                : "LevelGenerator: no GameSettings; the island is empty");
    return;
  }
  // Copies the entry, so the generator keeps its own material and data pointers. The water is set
  // before the check for level data below, so an entry without segments still changes the water.
  levelData = *chosen;
  ApplyWaterMaterial();

  // Every draw from here on, the placed segments' own included, follows
  // from the level number.
  GetRuntime().GetRandom().InitState(level);

  if (!levelData->levelData) {
    engine::Log::Error("LevelGenerator: level " + std::to_string(level) +
                       " has no level data; the island is empty");
    return;
  }
  // The pointer lives across sequences, so a sequence continues at the exit where the one before
  // it ended.
  engine::Transform* previousExit = &GetTransform();
  const std::vector<LevelData::Sequence>& sequences = levelData->levelData->Sequences();
  for (size_t s = 0; s < sequences.size(); ++s)
    PlaceSequence(sequences[s], s, previousExit);
}

// Both failures return with the renderer untouched, and BuildLevel goes on to the segments.
void LevelGenerator::ApplyWaterMaterial() {
  engine::Object* water = GetRuntime().FindWithTag(kWaterTag);
  engine::MeshRenderer* renderer = water ? water->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) {
    engine::Log::Error(std::string("LevelGenerator: no object tagged \"") + kWaterTag +
                       "\" with a MeshRenderer; the water keeps its look");
    return;
  }
  if (!levelData->waterMaterial) {
    engine::Log::Error("LevelGenerator: level data " + LevelName(levelData->levelData) +
                       " has no waterMaterial; the water keeps its look");
    return;
  }
  renderer->SetSharedMaterial(levelData->waterMaterial);
}

// A fixed sequence places its elements once, in order; a random one makes NumberOfSegments draws.
// A draw that selects nothing, or whose element is skipped, still counts, so fewer segments may
// result.
void LevelGenerator::PlaceSequence(const LevelData::Sequence& sequence, size_t sequenceIndex,
                                   engine::Transform*& previousExit) {
  const std::vector<LevelData::SequenceElementData>& elements = sequence.LevelSegments();
  if (!sequence.Random()) {
    // HasRoom is asked after the index test, so a list that ends exactly at the limit is not
    // reported as too long.
    for (size_t e = 0; e < elements.size() && HasRoom(); ++e)
      PlaceElement(elements[e], sequenceIndex, e, previousExit);
    return;
  }
  const float total = TotalWeight(elements);
  engine::Random& random = GetRuntime().GetRandom();
  for (int draw = 0; draw < sequence.NumberOfSegments() && HasRoom(); ++draw) {
    const int chosen = ElementForDraw(elements, random.Range(0.0f, total));
    if (chosen >= 0) PlaceElement(elements[chosen], sequenceIndex, chosen, previousExit);
  }
}

bool LevelGenerator::HasRoom() {
  if (levelSegments.size() < static_cast<size_t>(LevelData::kMaxSegments)) return true;
  if (!reportedFull_) {
    reportedFull_ = true;
    engine::Log::Error("LevelGenerator: level data " + LevelName(levelData->levelData) +
                       " places more than " + std::to_string(LevelData::kMaxSegments) +
                       " segments; the rest are left out");
  }
  return false;
}

// The template is checked before it is copied, so a rejected element leaves no object behind and
// previousExit unchanged. The next good segment then joins the exit before the gap. The two
// indices serve the error text.
void LevelGenerator::PlaceElement(const LevelData::SequenceElementData& element,
                                  size_t sequenceIndex, size_t elementIndex,
                                  engine::Transform*& previousExit) {
  const std::string where = "LevelGenerator: level data " + LevelName(levelData->levelData) +
                            ", sequence " + std::to_string(sequenceIndex) + ", element " +
                            std::to_string(elementIndex) + ": ";
  const engine::Object* segmentTemplate = element.LevelSegment().Get();
  if (!segmentTemplate) {
    engine::Log::Error(where + "no segment template; skipped");
    return;
  }
  const LevelSegment* segment = segmentTemplate->GetComponent<LevelSegment>();
  if (!segment) {
    engine::Log::Error(where + "the template root '" + segmentTemplate->Name() +
                       "' has no LevelSegment; skipped");
    return;
  }
  if (!segment->Entrance() || !segment->Exit()) {
    engine::Log::Error(where + "the segment '" + segmentTemplate->Name() +
                       "' has no entrance or no exit; skipped");
    return;
  }
  LevelSegment* placed = InstantiateLevelSegment(*segmentTemplate, *previousExit);
  if (placed && placed->Exit()) previousExit = placed->Exit();
}

LevelSegment* LevelGenerator::InstantiateLevelSegment(const engine::Object& segmentTemplate,
                                                      const engine::Transform& previousExit) {
  engine::Runtime& rt = GetRuntime();
  engine::Object& instance = rt.Instantiate(segmentTemplate);
  LevelSegment* segment = instance.GetComponent<LevelSegment>();
  // The template passed the same checks, but the copy is tested again because its entrance is
  // dereferenced below.
  if (!segment || !segment->Entrance()) {
    engine::Log::Error("LevelGenerator: the placed copy of '" + segmentTemplate.Name() +
                       "' lost its LevelSegment or entrance; removed");
    rt.Destroy(instance);
    return nullptr;
  }
  engine::Transform& root = instance.GetTransform();
  engine::Transform& entrance = *segment->Entrance();
  // Turn the whole instance so the entrance takes the exit's rotation, then
  // move it so the entrance takes the exit's position: a rigid motion, so the
  // instance keeps its pose relative to its entrance.
  const engine::Quat turn = previousExit.Rotation() * engine::math::Inverse(entrance.Rotation());
  // Measured before the move. If the entrance lies 2 along z from the root and turn is 90 degrees
  // about y, the turned offset is 2 along x, so the root goes 2 below the exit in x.
  const engine::Vec3 rootToEntrance = entrance.Position() - root.Position();
  // Normalizing keeps rounding errors in the rotation from growing along the chain.
  root.SetPositionAndRotation(previousExit.Position() - turn * rootToEntrance,
                              engine::math::Normalize(turn * root.Rotation()));
  // InterpolateRigidbodies searches this object's children, so it finds the segment's bodies
  // through this parent.
  root.SetParent(&GetTransform(), true);
  entrance.SetParent(&root, true);
  levelSegments.emplace_back(segment);
  return segment;
}

void LevelGenerator::InterpolateRigidbodies() {
  for (engine::Rigidbody* body : GetObject().GetComponentsInChildren<engine::Rigidbody>())
    body->interpolate = true;
}

}  // namespace vorn
