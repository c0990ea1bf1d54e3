#include "engine/render/RenderSpace.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Normalised device coordinates of a world point.
Vec3 Ndc(const Mat4& viewProj, Vec3 p, float* w = nullptr) {
  Vec4 c = viewProj * Vec4(p, 1);
  if (w) *w = c.w;
  return Vec3(c) / c.w;
}

TEST(RenderSpace, TheLeftHandedWorldAppearsWithRightAndUpOnScreenAndForwardInDepth) {
  // A camera at the origin turned 90 degrees right faces world +X; its right
  // is world -Z.
  const Quat yaw = math::Euler(0, 90, 0);
  const Mat4 vp = RenderSpace::Projection({60, 0.5f, 100}, 1) * RenderSpace::View({0, 0, 0}, yaw);
  struct Case {
    Vec3 world;
    float sx, sy;  // expected screen direction signs (0: centre)
  };
  for (Case c : {Case{{10, 0, 0}, 0, 0}, Case{{10, 0, -3}, 1, 0}, Case{{10, 0, 3}, -1, 0},
                 Case{{10, 3, 0}, 0, 1}}) {
    float w = 0;
    Vec3 n = Ndc(vp, c.world, &w);
    EXPECT_GT(w, 0);
    EXPECT_GT(n.z, -1);
    EXPECT_LT(n.z, 1);
    EXPECT_NEAR(n.x * (c.sx == 0), 0, 1e-5f);
    EXPECT_NEAR(n.y * (c.sy == 0), 0, 1e-5f);
    EXPECT_GE(n.x * c.sx, 0.1f * std::abs(c.sx));
    EXPECT_GE(n.y * c.sy, 0.1f * std::abs(c.sy));
  }
  // Nearer points have smaller depth; points behind the camera are clipped.
  EXPECT_LT(Ndc(vp, {5, 0, 0}).z, Ndc(vp, {50, 0, 0}).z);
  float w = 0;
  Ndc(vp, {-5, 0, 0}, &w);
  EXPECT_LT(w, 0);
}

TEST(RenderSpace, ScreenPixelsMapTheBottomLeftCornerToMinusOne) {
  const Mat4 m = RenderSpace::ScreenPixels(540, 960);
  EXPECT_NEAR(glm::distance(Vec3(m * Vec4(0, 0, 0, 1)), Vec3(-1, -1, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(Vec3(m * Vec4(540, 960, 0, 1)), Vec3(1, 1, 0)), 0, 1e-5f);
}

}  // namespace
}  // namespace engine
