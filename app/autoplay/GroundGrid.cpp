/*
 * Rasterises ground, dear zones and obstacles into a flat array of cell costs, then runs an A*
 * search over it. The constructor fixes the extent and paints the costs; Way only reads them.
 * Cells are stored row by row, and Index, Cell and Centre must agree on that layout and on an
 * origin counted in cells.
 */
#include "app/autoplay/GroundGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace vorn::autoplay {
namespace {

using engine::Vec2;

constexpr float kBlocked = std::numeric_limits<float>::infinity();

}  // namespace

GroundGrid::GroundGrid(const Terrain& terrain, const std::vector<const Obstacle*>& obstacles,
                       Vec2 from, Vec2 to) {
  origin_ = glm::floor((glm::min(from, to) - Vec2(kRoom)) / kCell);
  const Vec2 far = glm::ceil((glm::max(from, to) + Vec2(kRoom)) / kCell);
  // The cap cuts the high side only, as the origin stays put: ends at x -40 and 40 start the grid
  // at -46, and 240 cells reach 14, so the goal has no cell and Way returns empty.
  width_ = std::min(static_cast<int>(far.x - origin_.x), kMaxCells);
  depth_ = std::min(static_cast<int>(far.y - origin_.y), kMaxCells);
  cost_.assign(static_cast<size_t>(width_) * static_cast<size_t>(depth_), kBlocked);
  // The order matters: ground opens cells, the dear layers touch only opened ones, a rim's 4
  // replaces an unwanted 3, and cores close last so nothing reopens them.
  for (const Block& g : terrain.ground)
    Paint(g, [](float& c) { c = 1; });
  for (const Block& u : terrain.unwanted)
    Paint(u, [](float& c) { c = c == kBlocked ? c : kUnwantedCost; });
  // Close to an obstacle is allowed but dear, so the way keeps its distance.
  for (const Obstacle* o : obstacles)
    Paint(o->outer, [](float& c) { c = c == kBlocked ? c : 4; });
  for (const Obstacle* o : obstacles)
    Paint(o->core, [](float& c) { c = kBlocked; });
}

std::vector<Vec2> GroundGrid::Way(Vec2 from, Vec2 to) const {
  const int start = Index(from);
  const int goal = Index(to);
  // Only the goal must be open: a step pays for the cell it enters, so a start inside an
  // obstacle's core can still get out.
  if (start < 0 || goal < 0 || cost_[static_cast<size_t>(goal)] == kBlocked) return {};
  std::vector<float> best(cost_.size(), std::numeric_limits<float>::max());
  std::vector<int> previous(cost_.size(), -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  best[static_cast<size_t>(start)] = 0;
  open.push({Estimate(start, goal), start});
  while (!open.empty()) {
    const auto [estimate, at] = open.top();
    open.pop();
    if (at == goal) break;
    const int x = at % width_, z = at / width_;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || !Open(x + dx, z + dz)) continue;
        // No corner cut between two blocked cells.
        if (dx != 0 && dz != 0 && (!Open(x + dx, z) || !Open(x, z + dz))) continue;
        const int next = (z + dz) * width_ + x + dx;
        const float length = dx != 0 && dz != 0 ? 1.4142f : 1.0f;
        const float cost =
            best[static_cast<size_t>(at)] + length * kCell * cost_[static_cast<size_t>(next)];
        // Also drops outdated queue entries, which improve nothing, and keeps the start, at 0,
        // without a predecessor, which ends the walk back below.
        if (cost >= best[static_cast<size_t>(next)]) continue;
        best[static_cast<size_t>(next)] = cost;
        previous[static_cast<size_t>(next)] = at;
        open.push({cost + Estimate(next, goal), next});
      }
    }
  }
  if (previous[static_cast<size_t>(goal)] < 0 && goal != start) return {};
  std::vector<Vec2> way;
  for (int at = goal; at >= 0; at = previous[static_cast<size_t>(at)])
    way.push_back(Centre(at));
  way.back() = from;
  std::reverse(way.begin(), way.end());
  way.back() = to;
  return way;
}

template <class F>
void GroundGrid::Paint(const Block& b, F paint) {
  // Picks cells whose centres lie in the block: with the origin at -10, x from 1 to 2 gives 13.5
  // and 17.5, so cells 14 to 17, centred on 1.125 to 1.875. A block that covers no centre paints
  // nothing.
  const int x0 = std::max(static_cast<int>(std::ceil(b.min.x / kCell - 0.5f - origin_.x)), 0);
  const int z0 = std::max(static_cast<int>(std::ceil(b.min.y / kCell - 0.5f - origin_.y)), 0);
  const int x1 =
      std::min(static_cast<int>(std::floor(b.max.x / kCell - 0.5f - origin_.x)), width_ - 1);
  const int z1 =
      std::min(static_cast<int>(std::floor(b.max.y / kCell - 0.5f - origin_.y)), depth_ - 1);
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x)
      paint(cost_[Cell(x, z)]);
  }
}

int GroundGrid::Index(Vec2 p) const {
  // Floored before the cast, which would otherwise round -0.5 up to cell 0 and let in a point
  // outside the grid.
  const int x = static_cast<int>(std::floor(p.x / kCell - origin_.x));
  const int z = static_cast<int>(std::floor(p.y / kCell - origin_.y));
  if (x < 0 || z < 0 || x >= width_ || z >= depth_) return -1;
  return z * width_ + x;
}

bool GroundGrid::Open(int x, int z) const {
  return x >= 0 && z >= 0 && x < width_ && z < depth_ && cost_[Cell(x, z)] != kBlocked;
}

size_t GroundGrid::Cell(int x, int z) const {
  return static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x);
}

Vec2 GroundGrid::Centre(int at) const {
  const int x = at % width_;
  const int z = at / width_;
  return (origin_ + Vec2(static_cast<float>(x), static_cast<float>(z)) + Vec2(0.5f)) * kCell;
}

// Fits the step costs because no open cell costs under 1 a metre; a cheaper one could make Way
// miss the cheapest way.
float GroundGrid::Estimate(int a, int b) const {
  return glm::length(Centre(a) - Centre(b));
}

}  // namespace vorn::autoplay
