#pragma once
// The placement of one laid-out UI rectangle: a matrix from the rectangle's
// own space (origin at its pivot, canvas units) to target pixels (screen
// pixels for a screen canvas, canvas pixels for a world canvas), its size and
// its pivot.

#include "engine/draw/UiDrawList.h"
#include "engine/math/Math.h"

namespace engine {

struct UiFrame {
  Mat4 toTarget{1};
  Vec2 size{0};
  Vec2 pivot{0};

  // Corners of the rectangle in its own space.
  Vec2 LocalMin() const { return -pivot * size; }
  Vec2 LocalMax() const { return (Vec2(1) - pivot) * size; }
  // Where the pivot lies in target pixels.
  Vec2 PivotPoint() const { return {toTarget[3][0], toTarget[3][1]}; }
  // Scale and turn (about the view axis) that the matrix applies on screen.
  Vec2 Scale2D() const;
  float RotationDegrees() const;
  // The unrotated rectangle (scaled) in target pixels; turn it by
  // RotationDegrees() about its pivot to get the drawn one.
  ScreenRect Rect() const;
  // A target-pixel point in the rectangle's own space; false when the
  // rectangle is collapsed (zero scale).
  bool ToLocal(Vec2 targetPoint, Vec2& local) const;
  bool Contains(Vec2 targetPoint) const;
};

}  // namespace engine
