#pragma once
// A cell position (or a step between cells) of a grid: three integers.

namespace vorn {

struct GridPosition {
  int x = 0;
  int y = 0;
  int z = 0;

  friend GridPosition operator+(const GridPosition& a, const GridPosition& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  bool operator==(const GridPosition&) const = default;
};

}  // namespace vorn
