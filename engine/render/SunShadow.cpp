#include "engine/render/SunShadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderSpace.h"

namespace engine {
namespace {

// The corners of the camera's view between two depths: near quad, then far
// quad, each in the order (-x,-y), (+x,-y), (+x,+y), (-x,+y).
std::array<Vec3, 8> ViewSlice(const SunShadowView& v, float nearDepth, float farDepth) {
  const float tanY = std::tan(math::Clamp(v.lens.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad / 2);
  const float tanX = tanY * std::max(v.aspect, 1e-4f);
  const Vec3 f = v.cameraRotation * math::kForward;
  const Vec3 r = v.cameraRotation * math::kRight;
  const Vec3 u = v.cameraRotation * math::kUp;
  const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  std::array<Vec3, 8> out;
  for (int i = 0; i < 4; ++i) {
    const Vec3 dir = f + r * (tanX * sx[i]) + u * (tanY * sy[i]);
    out[i] = v.cameraPosition + dir * nearDepth;
    out[i + 4] = v.cameraPosition + dir * farDepth;
  }
  return out;
}

// The slice's corners above the ground, and where its edges cross the ground.
std::vector<Vec3> CutBelowGround(const std::array<Vec3, 8>& c, float ground) {
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::vector<Vec3> out;
  for (const Vec3& p : c) {
    if (p.y >= ground) out.push_back(p);
  }
  for (const auto& e : kEdges) {
    const Vec3 &a = c[e[0]], &b = c[e[1]];
    if ((a.y < ground) == (b.y < ground)) continue;
    const float t = (ground - a.y) / (b.y - a.y);
    out.push_back(a + (b - a) * t);
  }
  return out;
}

}  // namespace

SunShadowFit FitSunShadow(const SunShadowView& v) {
  SunShadowFit fit;
  const float nearDepth = std::max(v.lens.nearClipPlane, 1e-3f);
  const float farDepth = std::min(v.lens.farClipPlane, v.distance);
  if (farDepth <= nearDepth || v.mapSize <= 2) return fit;
  const std::vector<Vec3> region =
      CutBelowGround(ViewSlice(v, nearDepth, farDepth), v.groundHeight);
  if (region.empty()) return fit;

  const Vec3 dir = math::Normalize(v.sunDirection);
  const Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
  // The sun's view, from a fixed point: only its rotation matters for the fit.
  const Mat4 sunView = RenderSpace::View(Vec3(0), math::LookRotation(dir, up));
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : region) {
    const Vec3 s = math::TransformPoint(sunView, p);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  // A square map over the region's widest side, moved in whole texels.
  // (with a little room: a centre moved down to a texel corner still covers).
  const float side = std::max(hi.x - lo.x, hi.y - lo.y) * 1.02f + 1e-3f;
  const float texel = side / static_cast<float>(v.mapSize - 2);
  const Vec2 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  const Vec2 snapped(std::floor(centre.x / texel) * texel, std::floor(centre.y / texel) * texel);
  const float half = texel * static_cast<float>(v.mapSize) / 2;
  // Eye space looks down -Z: the nearest point to the sun has the largest z.
  const Mat4 proj = glm::orthoRH_NO(snapped.x - half, snapped.x + half, snapped.y - half,
                                    snapped.y + half, -(hi.z + v.casterMargin), -lo.z + 1.0f);
  fit.viewProj = proj * sunView;
  fit.texelSize = texel;
  fit.valid = true;
  return fit;
}

bool ReachesShadowMap(const SunShadowFit& fit, const Mat4& model, const Bounds& local) {
  if (!fit.valid) return false;
  // The map's projection is orthographic, so the box maps to a box: its
  // centre, and half-extents from the absolute linear part.
  const Mat4 m = fit.viewProj * model;
  const Vec3 centre = math::TransformPoint(m, local.center);
  for (int row = 0; row < 3; ++row) {
    float reach = 0;
    for (int col = 0; col < 3; ++col)
      reach += std::abs(m[col][row]) * local.extents[col];
    if (centre[row] - reach > 1 || centre[row] + reach < -1) return false;
  }
  return true;
}

}  // namespace engine
