#pragma once
// A float curve of keyframes with tangents, evaluated by cubic Hermite
// interpolation. Outside its keys the curve holds the end values.

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float t0, float t1, float value);
  // Smooth start and end between two points (flat tangents).
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  bool Empty() const { return keys_.empty(); }
  bool operator==(const Curve&) const = default;

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
