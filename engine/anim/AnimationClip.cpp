/*
 * Turns a clip's keyframes into a position or rotation at a given time. OnValidate puts the keys
 * in time order, which the binary search behind Sample relies on. ClipTime maps the seconds a
 * state has run to a time within the clip, and Sample then reads one channel there.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Needs at least one key, as front() is read at once. With keys at 0.5 and 1.5, t = 0.75 gives w =
// 0.25.
template <class Key, class Mix>
auto SampleKeys(const std::vector<Key>& keys, float t, Mix mix) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // With t strictly between the end keys, hi is neither begin nor end, so hi - 1 is valid.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const Key& k) { return v < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float w = span > 0 ? (t - lo->time) / span : 1.0f;
  return mix(lo->value, hi->value, w);
}

}  // namespace

void AnimationClip::OnValidate() {
  float last = 0;
  for (BoneCurve& c : curves) {
    std::stable_sort(c.position.begin(), c.position.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(c.rotation.begin(), c.rotation.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    if (!c.position.empty()) last = std::max(last, c.position.back().time);
    if (!c.rotation.empty()) last = std::max(last, c.rotation.back().time);
    for (auto& k : c.rotation)
      k.value = math::Normalize(k.value);
  }
  if (!std::isfinite(length) || length <= 0) length = last > 0 ? last : 1;
}

float AnimationClip::ClipTime(float seconds) const {
  if (length <= 0) return 0;
  if (!loop) return std::clamp(seconds, 0.0f, length);
  // fmod keeps the sign: -0.25 in a clip of length 1 stays -0.25 and is lifted to 0.75.
  const float t = std::fmod(seconds, length);
  return t < 0 ? t + length : t;
}

Vec3 AnimationClip::Sample(const std::vector<PositionKey>& keys, float t) {
  return SampleKeys(
      keys, t, [](const Vec3& a, const Vec3& b, float w) { return math::LerpUnclamped(a, b, w); });
}

Quat AnimationClip::Sample(const std::vector<RotationKey>& keys, float t) {
  return SampleKeys(keys, t,
                    [](const Quat& a, const Quat& b, float w) { return math::Slerp(a, b, w); });
}

}  // namespace engine
