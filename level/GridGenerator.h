#pragma once
// Fills a box of equal cells with cell pieces, growing outward from a start
// cell by the pieces' neighbour tables. Runs once, when it is created, so a
// generator inside a level segment draws from the level's seeded generator.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "level/GridGeneratorCell.h"
#include "level/GridPosition.h"

namespace vorn {

class GridGenerator : public engine::Component {
  ENGINE_COMPONENT(GridGenerator)

 public:
  struct CellToProcessData {
    GridPosition cellPosition;
    engine::Ref<GridGeneratorCell> gridGeneratorCell;
  };

  // Waiting cells beyond this many stop the generation.
  static constexpr size_t kMaxCellsToProcess = 1000;
  // The largest box a patch fills (64 x 1 x 64): beyond it one level holds
  // more objects than a phone can draw.
  static constexpr long long kMaxGridCells = 4096;
  // Pieces one generator places at most, whatever its grid: a bound for
  // content the check would have refused.
  static constexpr size_t kMaxPlacedCells = 4 * kMaxGridCells;

  // What is wrong with a grid of `size` for the game, or empty: every side
  // at least 1 and at most kMaxGridCells cells in all.
  static std::string SizeProblem(const GridPosition& size);

  void Awake() override;

  GridPosition gridSize;
  engine::Vec3 cellSize{1.0f};
  // Roots of cell piece templates; one is drawn for cell (0, 0, 0).
  std::vector<engine::Ref<engine::Object>> startingCells;
  bool debugDrawGrid = true;
  std::vector<CellToProcessData> cellsToProcess;
  std::vector<GridPosition> cellPositionsFilled;

 private:
  std::unordered_set<uint64_t> filled_;
  void Generate();
  bool PlaceStartCell();
  void ProcessNeighbours(const CellToProcessData& item);
  GridGeneratorCell& Place(const GridGeneratorCell& piece, const GridPosition& p);
  bool InGrid(const GridPosition& p) const;
  bool IsFilled(const GridPosition& p) const;
  void MarkFilled(const GridPosition& p);
  // World centre of cell (x, y, z); the grid is centred on the generator.
  engine::Vec3 GetCellObjectPosition(int x, int y, int z) const;
};

}  // namespace vorn
