/*
 * An axis-aligned box stored as centre and half-extents, with corners derived on demand. Growing
 * it goes through the corners: both Encapsulate overloads take the combined minimum and maximum
 * and rebuild the box with FromMinMax.
 */
#pragma once
// Axis-aligned bounds: a centre and half-extents.

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};

  // Expects mn <= mx on each axis; -1 and 3 give centre 1 and extent 2.
  static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) {
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
  }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  // A default box is the point at the origin, not an empty box, so growing one always includes the
  // origin.
  void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
  bool Contains(const Vec3& p) const {
    Vec3 mn = Min();
    Vec3 mx = Max();
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
  }
  bool Intersects(const Bounds& b) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = b.Min(), b1 = b.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
  }
  Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
