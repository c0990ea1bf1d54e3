/*
 * Reads scale, turn and bounds out of a frame's matrix, and inverts it to test points.
 */
#include "engine/ui/UiFrame.h"

namespace engine {

Vec2 UiFrame::Scale2D() const {
  return {glm::length(Vec2(toTarget[0][0], toTarget[0][1])),
          glm::length(Vec2(toTarget[1][0], toTarget[1][1]))};
}

float UiFrame::RotationDegrees() const {
  return std::atan2(toTarget[0][1], toTarget[0][0]) * math::kRad2Deg;
}

ScreenRect UiFrame::Rect() const {
  const Vec2 s = Scale2D() * size;
  const Vec2 p = PivotPoint();
  // With pivot 0.5, size 100 and scale 2 the left edge lies 100 pixels left of the pivot.
  return {p.x - pivot.x * s.x, p.y - pivot.y * s.y, s.x, s.y};
}

bool UiFrame::ToLocal(Vec2 targetPoint, Vec2& local) const {
  const float a = toTarget[0][0], b = toTarget[0][1];
  const float c = toTarget[1][0], d = toTarget[1][1];
  const float det = a * d - b * c;
  // Near zero the 2x2 part has no usable inverse, and Contains then counts the point as outside.
  if (std::abs(det) < 1e-9f) return false;
  const Vec2 q = targetPoint - PivotPoint();
  local = {(d * q.x - c * q.y) / det, (-b * q.x + a * q.y) / det};
  return true;
}

bool UiFrame::Contains(Vec2 targetPoint) const {
  Vec2 l;
  if (!ToLocal(targetPoint, l)) return false;
  const Vec2 lo = LocalMin(), hi = LocalMax();
  return l.x >= lo.x && l.y >= lo.y && l.x <= hi.x && l.y <= hi.y;
}

}  // namespace engine
