/*
 * Grows a patch of cell pieces from one drawn start piece. Awake generates at once: PlaceStartCell
 * fills (0, 0, 0), then Generate takes waiting cells in random order and ProcessNeighbours tries
 * to place a piece in each neighbouring cell. cellsToProcess holds placed pieces whose neighbours
 * are still to be tried; cellPositionsFilled and filled_ both record the occupied cells, so
 * additions go through MarkFilled. The draws come from the runtime's random generator, so adding,
 * dropping or reordering one changes the layout a seed gives.
 */
#include "level/GridGenerator.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void GridGenerator::Awake() {
  Generate();
}

std::string GridGenerator::SizeProblem(const GridPosition& size) {
  const std::string text =
      std::to_string(size.x) + " x " + std::to_string(size.y) + " x " + std::to_string(size.z);
  if (size.x < 1 || size.y < 1 || size.z < 1) return "the grid " + text + " has a side below 1";
  const long long cells = static_cast<long long>(size.x) * size.y * size.z;
  // The limit itself passes: 64 x 1 x 64 is 4096 cells and is accepted, 65 x 1 x 64 is 4160 and is
  // refused.
  if (cells > kMaxGridCells) {
    return "the grid " + text + " holds " + std::to_string(cells) +
           " cells; a grid holds at most " + std::to_string(kMaxGridCells);
  }
  return {};
}

void GridGenerator::Generate() {
  if (!PlaceStartCell()) return;
  auto& random = GetRuntime().GetRandom();
  while (!cellsToProcess.empty()) {
    // The content check refuses such a grid with its file; a game handed
    // one anyway stops rather than fill the level for ever.
    if (cellPositionsFilled.size() >= kMaxPlacedCells) {
      engine::Log::Error("GridGenerator '" + std::string(Name()) +
                         "': gridSize: " + SizeProblem(gridSize) + "; stopped at " +
                         std::to_string(kMaxPlacedCells) + " pieces");
      return;
    }
    int k = random.Range(0, static_cast<int>(cellsToProcess.size()));
    // A copy: placing pieces grows the list under a reference.
    CellToProcessData item = cellsToProcess[k];
    ProcessNeighbours(item);
    // Ends with the current item still in the list: pieces placed so far stay, and the waiting
    // cells never get their neighbours tried.
    if (cellsToProcess.size() > kMaxCellsToProcess) return;
    // ProcessNeighbours only appends, so index k still names the item drawn above.
    cellsToProcess.erase(cellsToProcess.begin() + k);
  }
}

bool GridGenerator::PlaceStartCell() {
  if (startingCells.empty()) {
    engine::Log::Error("GridGenerator '" + std::string(Name()) +
                       "': startingCells is empty; nothing is generated");
    return false;
  }
  int i = GetRuntime().GetRandom().Range(0, static_cast<int>(startingCells.size()));
  const engine::Ref<engine::Object>& tpl = startingCells[i];
  GridGeneratorCell* piece = tpl ? tpl->GetComponent<GridGeneratorCell>() : nullptr;
  if (!piece) {
    engine::Log::Error("GridGenerator '" + std::string(Name()) + "': startingCells[" +
                       std::to_string(i) +
                       "] is not a GridGeneratorCell template; nothing is generated");
    return false;
  }
  GridPosition origin{0, 0, 0};
  cellsToProcess.push_back({origin, Place(*piece, origin)});
  MarkFilled(origin);
  return true;
}

void GridGenerator::ProcessNeighbours(const CellToProcessData& item) {
  if (!item.gridGeneratorCell) return;
  const GridGeneratorCell& piece = *item.gridGeneratorCell;
  for (const GridGeneratorCell::NeighbourDatum& entry : piece.NeighbourData()) {
    // Drawn before the position is tested, so unusable positions use up a draw too.
    GridGeneratorCell* candidate = piece.GetRandomNeighbourInDirection(entry.direction);
    GridPosition p = item.cellPosition + entry.direction;
    // An occupied cell is skipped, so the first piece to reach a position keeps it and no cell
    // enters the waiting list twice.
    if (!candidate || !InGrid(p) || IsFilled(p)) continue;
    cellsToProcess.push_back({p, Place(*candidate, p)});
    MarkFilled(p);
  }
}

GridGeneratorCell& GridGenerator::Place(const GridGeneratorCell& piece, const GridPosition& p) {
  engine::Object& instance = GetRuntime().Instantiate(piece.GetObject(), &GetObject());
  instance.GetTransform().SetPosition(GetCellObjectPosition(p.x, p.y, p.z));
  return *instance.GetComponent<GridGeneratorCell>();
}

bool GridGenerator::InGrid(const GridPosition& p) const {
  return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < gridSize.x && p.y < gridSize.y &&
         p.z < gridSize.z;
}

// Positions packed into one key: each side of a usable grid fits 21 bits.
static uint64_t CellKey(const GridPosition& p) {
  auto part = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) & 0x1FFFFFu); };
  // x takes bits 0 to 20, y 21 to 41 and z 42 to 62, so (1, 2, 0) gives 1 + 2 * 2097152 = 4194305.
  return part(p.x) | part(p.y) << 21 | part(p.z) << 42;
}

void GridGenerator::MarkFilled(const GridPosition& p) {
  cellPositionsFilled.push_back(p);
  filled_.insert(CellKey(p));
}

bool GridGenerator::IsFilled(const GridPosition& p) const {
  // The list keeps the order; the set answers without walking it.
  return filled_.count(CellKey(p)) > 0;
}

engine::Vec3 GridGenerator::GetCellObjectPosition(int x, int y, int z) const {
  engine::Vec3 index(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  engine::Vec3 size(static_cast<float>(gridSize.x), static_cast<float>(gridSize.y),
                    static_cast<float>(gridSize.z));
  // Half a cell moves from corner to centre, half the grid centres the whole. With 4 cells of size
  // 1 along x, index 0 lies at 0.5 - 2 = -1.5 and index 3 at 1.5. Only the generator's position
  // enters, so its rotation does not turn the grid.
  return GetTransform().Position() + cellSize * index + cellSize * 0.5f - cellSize * size * 0.5f;
}

}  // namespace vorn
