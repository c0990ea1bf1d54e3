/*
 * Turns a piece's neighbour table into one concrete piece. The weights listed for a direction are
 * summed, one random number is drawn in that range, and PickCandidate maps it back to an index
 * without drawing anything itself. Validation gives the table its fixed six-direction shape.
 */
#include "level/GridGeneratorCell.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace vorn {

GridGeneratorCell* GridGeneratorCell::GetRandomNeighbourInDirection(
    const GridPosition& direction) const {
  for (const NeighbourDatum& entry : neighbourData) {
    if (!(entry.direction == direction) || entry.possibleNeighbours.empty()) continue;
    float total = 0.0f;
    for (const NeighbourCellDatum& c : entry.possibleNeighbours)
      total += c.probability;
    float r = GetRuntime().GetRandom().Range(0.0f, total);
    int picked = PickCandidate(entry.possibleNeighbours, r);
    // The draw is spent even when no weight matched; a later entry for the same direction may
    // still answer.
    if (picked < 0) continue;
    const engine::Ref<engine::Object>& tpl = entry.possibleNeighbours[picked].gridGeneratorCell;
    // A missing template, or one without a piece, places nothing there.
    if (!tpl) return nullptr;
    GridGeneratorCell* cell = tpl->GetComponent<GridGeneratorCell>();
    if (!cell) {
      engine::Log::Error("GridGeneratorCell '" + std::string(Name()) + "': neighbour template '" +
                         tpl->Name() + "' has no GridGeneratorCell");
    }
    return cell;
  }
  return nullptr;
}

int GridGeneratorCell::PickCandidate(const std::vector<NeighbourCellDatum>& candidates, float r) {
  float lower = 0.0f;
  for (size_t i = 0; i < candidates.size(); ++i) {
    float w = candidates[i].probability;
    // Skipping leaves lower unchanged: with weights 2, 0, 2 a draw of 2.5 falls in 2..4, index 2.
    if (w <= 0.0f) continue;
    if (lower <= r && r <= lower + w) return static_cast<int>(i);
    lower += w;
  }
  return -1;
}

void GridGeneratorCell::OnValidate() {
  // Entries past the sixth are dropped and missing ones are appended empty.
  neighbourData.resize(6);
  for (size_t i = 0; i < 6; ++i)
    neighbourData[i].direction = kDirections[i];
}

}  // namespace vorn
