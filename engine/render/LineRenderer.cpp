/*
 * Stores a polyline and expands it into triangles that face a given camera position. BuildRibbon
 * works on a copy of the points, moved to world space if needed, measures the distance along them,
 * then offsets each point to both sides and joins neighbouring pairs. Nothing is cached, so the
 * ribbon must be rebuilt when the camera or the line moves.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Object.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0));
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer: position " + std::to_string(index) + " of " +
               std::to_string(PositionCount()) + " does not exist");
    return Vec3(0);
  }
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer: cannot set position " + std::to_string(index) + " of " +
               std::to_string(PositionCount()));
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

std::vector<LineRenderer::Vertex> LineRenderer::BuildRibbon(Vec3 cameraPosition) const {
  std::vector<Vertex> out;
  const size_t n = positions_.size();
  if (n < 2) return out;
  std::vector<Vec3> pts = positions_;
  // Without a runtime the local points are used as they are.
  if (!useWorldSpace && HasRuntime()) {
    for (Vec3& p : pts)
      p = GetTransform().TransformPoint(p);
  }
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i)
    along[i] = along[i - 1] + math::Distance(pts[i - 1], pts[i]);
  const float length = along.back();

  // Left and right edge of the ribbon at each point.
  std::vector<Vec3> left(n), right(n);
  std::vector<Color> colors(n);
  std::vector<float> u(n);
  for (size_t i = 0; i < n; ++i) {
    // Inner points take the direction between their two neighbours, which smooths corners; the end
    // points use their single segment.
    Vec3 tangent = math::Normalize(pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
    Vec3 side = math::Normalize(glm::cross(tangent, cameraPosition - pts[i]));
    // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide, the index sets
    // t instead, avoiding a division by zero.
    float t = length > 0 ? along[i] / length : static_cast<float>(i) / static_cast<float>(n - 1);
    float width = math::LerpUnclamped(startWidth, endWidth, t);
    left[i] = pts[i] - side * (width / 2);
    right[i] = pts[i] + side * (width / 2);
    colors[i] = Color::Lerp(startColor, endColor, t);
    u[i] = textureMode == LineTextureMode::Stretch ? t : along[i];
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    Vertex l0{left[i], {u[i], 0}, colors[i]}, r0{right[i], {u[i], 1}, colors[i]};
    Vertex l1{left[i + 1], {u[i + 1], 0}, colors[i + 1]};
    Vertex r1{right[i + 1], {u[i + 1], 1}, colors[i + 1]};
    // Two triangles per segment share the l0 to r1 diagonal, so n points give 6 * (n - 1)
    // vertices.
    out.insert(out.end(), {l0, l1, r1, l0, r1, r0});
  }
  return out;
}

}  // namespace engine
