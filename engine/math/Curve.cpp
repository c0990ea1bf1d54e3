/*
 * Builds curves from keyframes and samples them. Every way of setting keys passes through SetKeys,
 * whose sort Evaluate's binary search depends on.
 */
#include "engine/math/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) {
  SetKeys(std::move(keys));
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  // Stable, so keys sharing a time keep their given order.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope falls back to flat.
  float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float t0, float t1, float value) {
  return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Finds the first key after t; the end checks above guarantee that it and its predecessor exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite weights. Tangents are slopes per unit of time, so they're scaled by dt to fit s in
  // 0..1.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
