#pragma once
// Comparisons of positions and turns for tests, as gtest assertions so that a
// failure names the caller's line and both values:
//   EXPECT_TRUE(engine::testing::VecNear(got, want));

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

namespace engine::testing {

// Within `eps` on every axis; a NaN or infinite component never is.
inline ::testing::AssertionResult VecNear(const Vec3& actual, const Vec3& expected,
                                          float eps = 1e-4f) {
  const Vec3 d = actual - expected;
  if (std::abs(d.x) <= eps && std::abs(d.y) <= eps && std::abs(d.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << eps
         << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same turn: q and -q alike.
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected,
                                               float eps = 1e-5f) {
  const float dot = std::abs(glm::dot(actual, expected));
  if (std::abs(dot - 1.0f) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the rotations differ: |dot| = " << dot;
}

}  // namespace engine::testing
