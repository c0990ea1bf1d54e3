#pragma once
// The one shared, seedable random generator. Own algorithm (xoshiro128**
// seeded through splitmix32) so a seed gives the same sequence with every
// compiler and standard library.
//
// Float ranges include both ends; integer ranges exclude the upper end.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
 public:
  Random() { InitState(0); }
  explicit Random(int32_t seed) { InitState(seed); }

  void InitState(int32_t seed);

  uint32_t NextUInt();
  // 0..1, both ends included.
  float Value();
  // min..max, both ends included (min when max < min is swapped in).
  float Range(float min, float max);
  // min..max-1; min when max <= min.
  int32_t Range(int32_t min, int32_t max);
  Vec3 OnUnitSphere();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  Quat Rotation();

  struct State {
    uint32_t s[4];
    bool operator==(const State&) const = default;
  };
  State GetState() const { return state_; }
  void SetState(const State& s) { state_ = s; }

 private:
  State state_{};
};

}  // namespace engine
