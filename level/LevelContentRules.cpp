/*
 * Reports authored levels and grid patches that would generate wrongly, before a game plays them.
 * CheckLevelContent runs CheckStarts on each LevelData asset and then tests each GridGenerator
 * with the same SizeProblem the generator uses for its own error text. A level with no start
 * segment passes here, since LevelData::OnValidate reports that case.
 */
#include "level/LevelContentRules.h"

#include <string>

#include "level/GridGenerator.h"
#include "level/LevelData.h"
#include "level/StartSegment.h"

namespace vorn {

namespace {

// An element without a template counts as no start, so callers may use the template of an element
// that passes.
bool IsStart(const LevelData::SequenceElementData& element) {
  const engine::Object* root = element.LevelSegment().Get();
  return root && root->GetComponent<StartSegment>();
}

// The player starts on the one start segment: a second one, or one a draw
// can place anywhere along the chain, puts the start out of the level's
// control.
void CheckStarts(engine::CheckedContent& content, const LevelData& level) {
  int starts = 0;
  const auto& sequences = level.Sequences();
  for (size_t s = 0; s < sequences.size(); ++s) {
    const auto& elements = sequences[s].LevelSegments();
    for (size_t e = 0; e < elements.size(); ++e) {
      if (!IsStart(elements[e])) continue;
      const std::string where =
          content.Where(level, "/fields/sequences/" + std::to_string(s) + "/levelSegments/" +
                                   std::to_string(e) + "/levelSegment");
      const std::string name = elements[e].LevelSegment()->Name();
      if (sequences[s].Random()) {
        // A weight of 0 or less is never drawn, so such an element is harmless and is not counted
        // either.
        if (elements[e].PercentageChance() > 0)
          content.Error(where,
                        "the start segment '" + name + "' can be drawn by a random sequence");
        continue;
      }
      // The count runs across all fixed sequences of the level: the first start passes and each
      // later one gets its own error.
      if (++starts > 1)
        content.Error(where, "a second start segment '" + name + "': a level has one");
    }
  }
}

}  // namespace

void CheckLevelContent(engine::CheckedContent& content) {
  for (const auto& level : content.AssetsOf<LevelData>())
    CheckStarts(content, *level);
  content.ForEach<GridGenerator>([&](GridGenerator& grid) {
    if (const std::string problem = GridGenerator::SizeProblem(grid.gridSize); !problem.empty())
      content.Error(content.Where(grid, "gridSize"), problem);
    if (grid.startingCells.empty())
      content.Error(content.Where(grid, "startingCells"),
                    "startingCells is empty: the patch generates nothing");
  });
}

}  // namespace vorn
