#pragma once
// One live particle, as the game may read and edit it between frames.

#include "engine/math/Math.h"

namespace engine {

struct Particle {
  Vec3 position{0};  // in the system's simulation space
  Vec3 velocity{0};
  float remainingLifetime = 0;  // seconds; 0 or less: removed at the next simulation
  float startLifetime = 0;
  float startSize = 1;
  Color startColor;
};

// A value picked at random between two ends (both included) per particle.
struct FloatRange {
  float min = 0;
  float max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads as one number
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

}  // namespace engine
