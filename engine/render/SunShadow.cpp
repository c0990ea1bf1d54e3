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

// The sun's view, from a fixed point: only its rotation matters for the fit.
Mat4 SunView(const Vec3& direction) {
  const Vec3 dir = math::Normalize(direction);
  const Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
  return RenderSpace::View(Vec3(0), math::LookRotation(dir, up));
}

// The box, in the sun's view, around what the view needs shadows on; false
// when it needs none.
bool SunRegion(const SunShadowView& v, const Mat4& sunView, Vec3& lo, Vec3& hi) {
  const float nearDepth = std::max(v.lens.nearClipPlane, 1e-3f);
  const float farDepth = std::min(v.lens.farClipPlane, v.distance);
  if (farDepth <= nearDepth || v.mapSize <= 2) return false;
  const std::vector<Vec3> region =
      CutBelowGround(ViewSlice(v, nearDepth, farDepth), v.groundHeight);
  if (region.empty()) return false;
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (const Vec3& p : region) {
    const Vec3 s = math::TransformPoint(sunView, p);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  // Casters up to the margin towards the sun, receivers a little below.
  hi.z += v.casterMargin;
  lo.z -= 1.0f;
  return true;
}

// A map's texel over a region (a square over its widest side, with a
// little room: a centre moved down to a texel corner still covers).
float TexelFor(const Vec3& lo, const Vec3& hi, float slack, int mapSize) {
  const float side = std::max(hi.x - lo.x, hi.y - lo.y) * (1.02f + slack) + 1e-3f;
  return side / static_cast<float>(mapSize - 2);
}

}  // namespace

SunShadowFit FitSunShadow(const SunShadowView& v) {
  SunShadowFit fit;
  const Mat4 sunView = SunView(v.sunDirection);
  Vec3 lo, hi;
  if (!SunRegion(v, sunView, lo, hi)) return fit;
  const float slack = std::max(v.slack, 0.0f);
  const float texel = TexelFor(lo, hi, slack, v.mapSize);
  // Moved in whole texels.
  const Vec2 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  const Vec2 snapped(std::floor(centre.x / texel) * texel, std::floor(centre.y / texel) * texel);
  const float half = texel * static_cast<float>(v.mapSize) / 2;
  const float depthRoom = slack * half;
  fit.coverLo = Vec3(snapped.x - half, snapped.y - half, lo.z - depthRoom);
  fit.coverHi = Vec3(snapped.x + half, snapped.y + half, hi.z + depthRoom);
  // Eye space looks down -Z: the nearest point to the sun has the largest z.
  const Mat4 proj = glm::orthoRH_NO(fit.coverLo.x, fit.coverHi.x, fit.coverLo.y, fit.coverHi.y,
                                    -fit.coverHi.z, -fit.coverLo.z);
  fit.viewProj = proj * sunView;
  fit.texelSize = texel;
  fit.sunDirection = math::Normalize(v.sunDirection);
  fit.mapSize = v.mapSize;
  fit.valid = true;
  return fit;
}

bool StillCovers(const SunShadowFit& kept, const SunShadowView& v) {
  if (!kept.valid || kept.mapSize != v.mapSize) return false;
  if (glm::dot(kept.sunDirection, math::Normalize(v.sunDirection)) < 0.999999f) return false;
  Vec3 lo, hi;
  if (!SunRegion(v, SunView(v.sunDirection), lo, hi)) return false;
  if (glm::any(glm::lessThan(lo, kept.coverLo)) || glm::any(glm::greaterThan(hi, kept.coverHi)))
    return false;
  return kept.texelSize <= TexelFor(lo, hi, 0, v.mapSize) * 1.34f;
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
