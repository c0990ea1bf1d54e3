/*
 * Turns a seed into a repeatable stream of 32-bit words and shapes those words into numbers,
 * directions and rotations. InitState fills the four state words, and NextUInt advances them by
 * one step per call. The other draws all come down to NextUInt, so each one moves the shared
 * state, and adding or reordering draws changes what later callers get.
 */
#include "engine/random/Random.h"

#include <cmath>

namespace engine {
namespace {

uint32_t SplitMix32(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

uint32_t Rotl(uint32_t x, int k) {
  // k must lie in 1..31, because a shift by 32 is undefined.
  return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::InitState(int32_t seed) {
  uint32_t x = static_cast<uint32_t>(seed);
  for (uint32_t& s : state_.s)
    s = SplitMix32(x);
  // An all-zero state would stay zero forever, as the step only xors, shifts and rotates.
  if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

uint32_t Random::NextUInt() {
  uint32_t* s = state_.s;
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out exactly.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  float v = min + (max - min) * Value();
  // Guard against rounding past the upper end.
  if (min <= max) return std::fmin(std::fmax(v, min), max);
  return std::fmin(std::fmax(v, max), min);
}

int32_t Random::Range(int32_t min, int32_t max) {
  // Returns without drawing, so an empty range leaves the sequence where it was.
  if (max <= min) return min;
  // Widening first keeps the subtraction from overflowing, even across the full int32_t range.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;  // Lemire's multiply-shift
  return static_cast<int32_t>(min + static_cast<int64_t>(m >> 32));
}

Vec3 Random::OnUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float phi = Range(0.0f, 2.0f * math::kPi);
  float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Vec3 Random::InsideUnitSphere() {
  // Volume grows with the cube of the radius, so the cube root spreads points evenly: 0.125 maps
  // to 0.5.
  return OnUnitSphere() * std::cbrt(Value());
}

Vec2 Random::InsideUnitCircle() {
  float phi = Range(0.0f, 2.0f * math::kPi);
  // Area grows with the square, hence the square root: 0.25 maps to 0.5.
  float r = std::sqrt(Value());
  return {r * std::cos(phi), r * std::sin(phi)};
}

Quat Random::Rotation() {
  // Shoemake's uniform random rotation.
  float u1 = Value();
  float u2 = Range(0.0f, 2.0f * math::kPi);
  float u3 = Range(0.0f, 2.0f * math::kPi);
  float a = std::sqrt(1.0f - u1);
  float b = std::sqrt(u1);
  return math::Normalize(
      Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
