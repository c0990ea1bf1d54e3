/*
 * Checks the ribbon a line builds for a given camera position: vertex count, width, colour and
 * texture coordinates along its length, and the handling of position indices out of range. Each
 * test sets up its own line and reads back the returned vertices; the last one also counts entries
 * in the shared error log, so it clears that log first.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

TEST(LineRenderer, RibbonFacesTheCameraAndBlendsWidthAndColourAlongItsLength) {
  LineRenderer line;
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  line.startWidth = 0.2f;
  line.endWidth = 1.0f;
  line.startColor = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 1};
  // The camera looks down from above: the ribbon lies flat in XZ.
  auto r = line.BuildRibbon({2, 10, 0});
  // Three positions make two segments, each of them two triangles with six unshared corners.
  ASSERT_EQ(r.size(), 2u * 6u);
  for (const auto& v : r)
    EXPECT_NEAR(v.position.y, 0, 1e-5f);
  auto widthAt = [&](float x) {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : r) {
      if (std::abs(v.position.x - x) < 1e-4f) {
        lo = std::min(lo, v.position.z);
        hi = std::max(hi, v.position.z);
      }
    }
    return hi - lo;
  };
  EXPECT_NEAR(widthAt(0), 0.2f, 1e-4f);
  // x = 1 is a quarter of the 4-unit length, so the width is 0.4; blending by position index would
  // give 0.6.
  EXPECT_NEAR(widthAt(1), 0.2f + 0.8f * 0.25f, 1e-4f);
  EXPECT_NEAR(widthAt(4), 1.0f, 1e-4f);
  EXPECT_EQ(r.front().color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(r[1].color.b, 0.25f, 1e-4f);  // the corner at x = 1
}

TEST(LineRenderer, StretchSpansTheTextureOnceAndTileRepeatsItPerUnit) {
  LineRenderer line;
  line.SetPositions({{0, 0, 0}, {0, 0, 3}});
  auto maxU = [&] {
    float u = 0;
    for (const auto& v : line.BuildRibbon({5, 0, 0}))
      u = std::max(u, v.uv.x);
    return u;
  };
  EXPECT_NEAR(maxU(), 1, 1e-5f);
  line.textureMode = LineTextureMode::Tile;
  EXPECT_NEAR(maxU(), 3, 1e-5f);
}

TEST(LineRenderer, PositionCountResizesAndBadIndicesAreErrorsNotCrashes) {
  Log::Clear();
  LineRenderer line;
  line.SetPositionCount(2);
  line.SetPosition(1, {1, 2, 3});
  line.SetPosition(2, {9, 9, 9});
  EXPECT_EQ(line.GetPosition(5), Vec3(0));
  EXPECT_EQ(line.GetPosition(1), Vec3(1, 2, 3));
  // With two positions, indices 2 and 5 are both outside 0 to 1.
  EXPECT_EQ(Log::Errors().size(), 2u);
  line.SetPositionCount(1);
  EXPECT_TRUE(line.BuildRibbon({0, 0, -1}).empty());
}

}  // namespace
}  // namespace engine
