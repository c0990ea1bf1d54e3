#pragma once
// A way over the ground on a grid fixed to the world, for when the straight
// line is blocked: going round one obstacle at a time walks into the next
// one of a patch of them, and a gap between two is missed.
//
// The grid covers the two ends with kRoom to spare (at most kMaxCells a
// side). A cell is open where ground lies under its centre; the cores of the
// obstacles given close it, their outer rims and unwanted sources make it
// dear. The way is the cheapest over the open cells, moving to the eight
// neighbours without cutting a blocked corner.

#include <vector>

#include "app/autoplay/Terrain.h"
#include "engine/math/Math.h"

namespace vorn::autoplay {

class GroundGrid {
 public:
  static constexpr float kCell = 0.25f;
  // Room around the two ends to find a way round, and the largest grid.
  static constexpr float kRoom = 6.0f;
  static constexpr int kMaxCells = 240;
  static constexpr float kUnwantedCost = 3;

  // The ground and unwanted sources of `terrain`, and `obstacles` (those the
  // way must keep out of, which may be fewer than the terrain's).
  GroundGrid(const Terrain& terrain, const std::vector<const Obstacle*>& obstacles,
             engine::Vec2 from, engine::Vec2 to);

  // The way from `from` to `to` as cell centres, `from` first and `to`
  // last; empty when there is none inside the grid.
  std::vector<engine::Vec2> Way(engine::Vec2 from, engine::Vec2 to) const;

 private:
  template <class F>
  void Paint(const Block& b, F paint);
  int Index(engine::Vec2 p) const;
  bool Open(int x, int z) const;
  size_t Cell(int x, int z) const;
  engine::Vec2 Centre(int at) const;
  float Estimate(int a, int b) const;

  engine::Vec2 origin_{0};  // in cells
  int width_ = 0;
  int depth_ = 0;
  std::vector<float> cost_;
};

}  // namespace vorn::autoplay
