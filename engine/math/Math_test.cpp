// Math identities the game relies on: left-handed axes, Euler order,
// interpolation end points, curves clamped at their ends.

#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/testing/Near.h"

namespace engine {
namespace {

using engine::testing::SameRotation;
using engine::testing::VecNear;

// Pins the handedness: a yaw of 90 must carry +Z to +X, whether built by Euler or LookRotation. A
// flipped sign in either would break their agreement.
TEST(Math, LookRotationOfForwardIsIdentityAndYawTurnsForwardTowardsRight) {
  EXPECT_TRUE(SameRotation(math::LookRotation(math::kForward), math::Identity()));
  EXPECT_TRUE(VecNear(math::Euler(0, 90, 0) * math::kForward, math::kRight, 1e-5f));
  EXPECT_TRUE(VecNear(math::LookRotation(math::kRight) * math::kForward, math::kRight, 1e-5f));
  EXPECT_TRUE(SameRotation(math::LookRotation(math::kRight), math::Euler(0, 90, 0)));
  // Positive pitch tips forward downwards.
  EXPECT_TRUE(VecNear(math::Euler(90, 0, 0) * math::kForward, -math::kUp, 1e-5f));
}

// Unequal angles on all three axes make any change of multiplication order show up.
TEST(Math, EulerIsAppliedAboutZThenXThenY) {
  Vec3 e(30, 40, 50);
  Quat expected = math::AngleAxis(e.y, math::kUp) * math::AngleAxis(e.x, math::kRight) *
                  math::AngleAxis(e.z, math::kForward);
  EXPECT_TRUE(SameRotation(math::Euler(e), expected));
  EXPECT_TRUE(VecNear(math::ToEuler(math::Euler(e)), e, 1e-3f));
  // Angles come back wrapped, so a pitch of -10 returns as 350.
  EXPECT_TRUE(VecNear(math::ToEuler(math::Euler(-10, 200, 0)), Vec3(350, 200, 0), 1e-3f));
}

// Forward equal to up makes the first cross product zero, so this exercises the fallback hint; the
// zero forward takes the identity path.
TEST(Math, LookRotationAlongUpStaysDefined) {
  Quat q = math::LookRotation(math::kUp, math::kUp);
  EXPECT_TRUE(math::IsFinite(q));
  EXPECT_TRUE(VecNear(q * math::kForward, math::kUp, 1e-5f));
  EXPECT_TRUE(math::IsFinite(math::LookRotation(Vec3(0), math::kUp)));
  EXPECT_EQ(math::Normalize(Vec3(0)), Vec3(0));
}

TEST(Math, SlerpAndLerpHitTheirEndPoints) {
  Quat a = math::Euler(0, 10, 0);
  Quat b = math::Euler(0, 100, 0);
  EXPECT_TRUE(SameRotation(math::Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(math::Slerp(a, b, 1), b));
  // Halfway between yaws of 10 and 100 is 55.
  EXPECT_TRUE(SameRotation(math::Slerp(a, b, 0.5f), math::Euler(0, 55, 0)));
  EXPECT_TRUE(SameRotation(math::Slerp(a, b, 2), b));  // clamped
  EXPECT_FLOAT_EQ(math::Lerp(2, 4, 1.5f), 4);
  EXPECT_FLOAT_EQ(math::LerpUnclamped(2, 4, 1.5f), 5);
  // Equal ends would divide by zero without the early return.
  EXPECT_FLOAT_EQ(math::InverseLerp(3, 3, 7), 0);
}

TEST(Curve, EvaluatesHermiteInsideAndClampsOutside) {
  Curve line = Curve::Linear(0, 0, 1, 10);
  // A quarter of the way from 0 to 10; the equal tangents make the cubic collapse to a straight
  // line.
  EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 2.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(line.Evaluate(3), 10);
  Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // Flat tangents start slowly: the value at 0.1 is 0.03 - 0.002 = 0.028.
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0);
}

TEST(Bounds, EncapsulateAndContain) {
  Bounds b{Vec3(0), Vec3(1)};
  // The box spans -1..1 on each axis; only the x maximum grows, so the centre moves to x = 1 with
  // an x extent of 2.
  b.Encapsulate(Vec3(3, 0, 0));
  EXPECT_EQ(b.Min(), Vec3(-1, -1, -1));
  EXPECT_EQ(b.Max(), Vec3(3, 1, 1));
  EXPECT_TRUE(b.Contains(Vec3(2.5f, 0, 0)));
  EXPECT_FALSE(b.Contains(Vec3(0, 2, 0)));
}

}  // namespace
}  // namespace engine
