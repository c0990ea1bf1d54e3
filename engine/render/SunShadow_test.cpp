#include "engine/render/SunShadow.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderSpace.h"

namespace engine {
namespace {

// The game's follow camera: high behind the player, looking down at 55 degrees.
SunShadowView FollowView() {
  SunShadowView v;
  v.cameraPosition = {3, 13, -9};
  v.cameraRotation = math::Euler(55, 0, 0);
  v.aspect = 540.0f / 960.0f;
  v.sunDirection = math::Euler(50, 30, 0) * math::kForward;
  v.distance = 45;
  v.mapSize = 1024;
  return v;
}

Vec3 ToMap(const SunShadowFit& fit, const Vec3& p) {
  const glm::vec4 c = fit.viewProj * glm::vec4(p, 1);
  return Vec3(c) / c.w;
}

bool InsideMap(const Vec3& m) {
  return std::abs(m.x) <= 1 && std::abs(m.y) <= 1 && std::abs(m.z) <= 1;
}

TEST(SunShadow, MapCoversTheGroundTheCameraSeesAndWhatStandsOnIt) {
  const SunShadowView v = FollowView();
  const SunShadowFit fit = FitSunShadow(v);
  ASSERT_TRUE(fit.valid);
  const Mat4 camera = RenderSpace::Projection(v.lens, v.aspect) *
                      RenderSpace::View(v.cameraPosition, v.cameraRotation);
  int seen = 0;
  for (int x = -40; x <= 40; ++x) {
    for (int z = -20; z <= 60; ++z) {
      for (float y : {0.0f, 3.0f}) {
        const Vec3 p(static_cast<float>(x), y, static_cast<float>(z));
        const glm::vec4 c = camera * glm::vec4(p, 1);
        const bool onScreen = c.w > 0 && std::abs(c.x) < c.w && std::abs(c.y) < c.w &&
                              math::Distance(p, v.cameraPosition) < v.distance * 0.9f;
        if (!onScreen) continue;
        ++seen;
        ASSERT_TRUE(InsideMap(ToMap(fit, p))) << x << ", " << y << ", " << z;
      }
    }
  }
  EXPECT_GT(seen, 500);
  // A tree top above the picture, up the sun's ray from a point in view, casts into it.
  EXPECT_TRUE(InsideMap(ToMap(fit, Vec3(3, 0, 10) - v.sunDirection * 20.0f)));
  // One texel of a 1024 map over the view is a few centimetres.
  EXPECT_GT(fit.texelSize, 0.01f);
  EXPECT_LT(fit.texelSize, 0.08f);
}

// A camera gliding by less than a texel moves the map by whole texels or
// not at all, so shadow edges stand still instead of crawling.
TEST(SunShadow, MapMovesInWholeTexels) {
  SunShadowView v = FollowView();
  const SunShadowFit a = FitSunShadow(v);
  const Vec3 probe(2, 0, 8);
  for (float dx : {0.003f, 0.011f, 0.37f}) {
    v.cameraPosition.x += dx;
    const SunShadowFit b = FitSunShadow(v);
    const Vec3 shift = (ToMap(b, probe) - ToMap(a, probe)) * (static_cast<float>(v.mapSize) / 2);
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << dx;
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << dx;
  }
}

// Casters are left out of the map only when no part of them can reach it:
// a box that pokes in by a corner, turned or scaled, still casts.
TEST(SunShadow, OnlyCastersWhollyOutsideTheMapAreLeftOut) {
  const SunShadowView v = FollowView();
  const SunShadowFit fit = FitSunShadow(v);
  ASSERT_TRUE(fit.valid);
  const Bounds unit{Vec3(0), Vec3(0.5f)};
  const Vec3 inView(3, 0, 10);
  // Find how far along the map's x axis the map ends, through the point in view.
  const Vec3 across = math::Normalize(Vec3(glm::inverse(fit.viewProj) * glm::vec4(1, 0, 0, 0)));
  float edge = 0;
  while (std::abs(ToMap(fit, inView + across * edge).x) < 1)
    edge += 0.05f;
  struct Case {
    const char* what;
    Mat4 model;
    bool reaches;
  } cases[] = {
      {"in view", glm::translate(Mat4(1), inView), true},
      {"a tree top up the sun's ray", glm::translate(Mat4(1), inView - v.sunDirection * 20.0f),
       true},
      {"just past the edge, poking in by its half-width",
       glm::translate(Mat4(1), inView + across * (edge + 0.3f)), true},
      {"turned so its corner pokes in",
       glm::translate(Mat4(1), inView + across * (edge + 0.6f)) *
           glm::mat4_cast(math::Euler(0, 45, 45)),
       true},
      {"stretched into the map",
       glm::scale(glm::translate(Mat4(1), inView + across * (edge + 4)), Vec3(12, 1, 12)), true},
      {"well past the edge", glm::translate(Mat4(1), inView + across * (edge + 2)), false},
      {"far behind the camera", glm::translate(Mat4(1), Vec3(3, 0, -200)), false},
      {"deep below the ground", glm::translate(Mat4(1), inView + Vec3(0, -200, 0)), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReachesShadowMap(fit, c.model, unit), c.reaches) << c.what;
  EXPECT_FALSE(ReachesShadowMap(SunShadowFit{}, Mat4(1), unit)) << "no map";
}

// A fit made with slack serves the frames after it while the camera follows
// the player a little way, and a fresh one is needed once it no longer covers
// the view or has grown coarse for it.
TEST(SunShadow, AFitWithSlackServesTheCameraUntilItLeavesItOrZoomsIn) {
  SunShadowView v = FollowView();
  v.slack = 0.25f;
  const SunShadowFit kept = FitSunShadow(v);
  ASSERT_TRUE(kept.valid);
  EXPECT_FALSE(StillCovers(SunShadowFit{}, v)) << "no map";
  struct Case {
    const char* what;
    Vec3 move;
    float fieldOfView;
    Vec3 sunDirection;
    bool covers;
  };
  const SunShadowView base = v;
  const Case cases[] = {
      {"the same view", {0, 0, 0}, base.lens.fieldOfView, base.sunDirection, true},
      {"a step aside", {1.5f, 0, 0}, base.lens.fieldOfView, base.sunDirection, true},
      {"a step ahead", {0, 0, 1.5f}, base.lens.fieldOfView, base.sunDirection, true},
      {"far ahead", {0, 0, 12}, base.lens.fieldOfView, base.sunDirection, false},
      {"far aside", {12, 0, 0}, base.lens.fieldOfView, base.sunDirection, false},
      {"a wider lens", {0, 0, 0}, base.lens.fieldOfView * 1.4f, base.sunDirection, false},
      {"pushed in far", {0, 0, 0}, base.lens.fieldOfView * 0.5f, base.sunDirection, false},
      {"another sun",
       {0, 0, 0},
       base.lens.fieldOfView,
       math::Euler(60, 30, 0) * math::kForward,
       false},
  };
  for (const Case& c : cases) {
    v = base;
    v.cameraPosition += c.move;
    v.lens.fieldOfView = c.fieldOfView;
    v.sunDirection = c.sunDirection;
    EXPECT_EQ(StillCovers(kept, v), c.covers) << c.what;
  }
  // The ground in view a step aside lies inside the kept map.
  for (float x : {-6.0f, 0.0f, 8.0f})
    EXPECT_TRUE(InsideMap(ToMap(kept, Vec3(x + 1.5f, 0, 12)))) << x;
}

TEST(SunShadow, NothingToCoverWhenAllTheCameraSeesIsBelowTheGround) {
  SunShadowView v = FollowView();
  v.cameraPosition.y = -5;
  v.cameraRotation = math::Euler(80, 0, 0);
  v.distance = 3;
  EXPECT_FALSE(FitSunShadow(v).valid);
}

}  // namespace
}  // namespace engine
