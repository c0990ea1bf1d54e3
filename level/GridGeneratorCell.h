#pragma once
// The root component of every grid cell piece template: for each of the six
// axis directions, which pieces may be placed next to this one and how likely.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "level/GridPosition.h"

namespace vorn {

class GridGeneratorCell : public engine::Component {
  ENGINE_COMPONENT(GridGeneratorCell)

 public:
  struct NeighbourCellDatum {
    // The root of a cell piece template.
    engine::Ref<engine::Object> gridGeneratorCell;
    // Weight; 0 or less is never chosen.
    float probability = 0.0f;
  };

  struct NeighbourDatum {
    GridPosition direction;
    std::vector<NeighbourCellDatum> possibleNeighbours;
  };

  // Right, left, up, down, forward, back: the order the generator draws in.
  static constexpr GridPosition kDirections[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};

  const std::vector<NeighbourDatum>& NeighbourData() const { return neighbourData; }

  // A weighted draw among the candidates listed for `direction` (one draw per
  // entry tried); the template's cell piece, or null.
  GridGeneratorCell* GetRandomNeighbourInDirection(const GridPosition& direction) const;

  // The candidate a draw `r` in 0..sum of weights lands on: the earlier one on
  // a shared boundary; weights of 0 or less never. -1 when none matches.
  static int PickCandidate(const std::vector<NeighbourCellDatum>& candidates, float r);

  // Exactly six entries, with the six directions in draw order.
  void OnValidate() override;

  std::vector<NeighbourDatum> neighbourData;
};

}  // namespace vorn
