// The route read from segments: bends where a turning segment's heading
// meets its exit, the end kept short of the island's edge, and the steps
// and distances along it.

#include "level/Route.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

using engine::Vec3;

// 10 m north, then a segment entered heading north that leaves 10 m east
// of where it would have gone on: an L with its bend at (0, 20).
Route LRoute() {
  Route route;
  route.Build({{{0, 0, 0}, {0, 0, 1}, {0, 0, 10}}, {{0, 0, 10}, {0, 0, 1}, {10, 0, 20}}});
  return route;
}

void ExpectPoints(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_LT(glm::distance(got[i], want[i]), 1e-4f) << i;
}

TEST(Route, SegmentsJoinOnceBendWhereTheyTurnAndStopShortOfTheEdge) {
  const Route route = LRoute();
  ExpectPoints(route.Points(),
               {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {10 - Route::kEdgeMargin, 0, 20}});
  // The line has no bends and keeps the last exit.
  ExpectPoints(route.Line(), {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}});
}

TEST(Route, NothingReadLeadsStraightToTheTarget) {
  Route route = LRoute();
  route.Clear();
  EXPECT_TRUE(route.Empty());
  const Vec3 from(0, 0, 0), target(8, 0, 20);
  EXPECT_EQ(route.Step(from, target), target);
  EXPECT_FLOAT_EQ(route.Distance(from, target), Flat(from, target));
  // Segments without a heading or a turn add no bend.
  route.Build({{{0, 0, 0}, {0, 0, 0}, {0, 0, 10}}, {{0, 0, 10}, {0, 0, 1}, {0, 0, 20}}});
  ExpectPoints(route.Points(), {{0, 0, 0}, {0, 0, 10}, {0, 0, 20 - Route::kEdgeMargin}});
}

TEST(Route, StepsFollowTheLegsRoundTheBendEitherWay) {
  const Route route = LRoute();
  struct Case {
    const char* what;
    Vec3 from;
    Vec3 target;
    Vec3 step;
  };
  const Case cases[] = {
      {"same leg: straight", {0, 0, 1}, {0, 0, 8}, {0, 0, 8}},
      {"on to the next joint", {0, 0, 2}, {5, 0, 20}, {0, 0, 10}},
      {"at a joint: along the next leg", {0, 0, 9.8f}, {5, 0, 20}, {0, 0, 20}},
      {"at a joint, the target on the next leg: to it, not past it",
       {0, 0, 9.8f},
       {0, 0, 15},
       {0, 0, 15}},
      {"back the other way", {5, 0, 20}, {0, 0, 2}, {0, 0, 20}},
      {"off the route: to the nearest leg's joint", {3, 0, 5}, {5, 0, 20}, {0, 0, 10}},
  };
  for (const Case& k : cases)
    EXPECT_LT(glm::distance(route.Step(k.from, k.target), k.step), 1e-4f) << k.what;
}

TEST(Route, DistanceIsWalkedAlongTheLegsTheSameBothWays) {
  const Route route = LRoute();
  // 8 m to the first joint, the 10 m leg, 5 m along the last.
  EXPECT_FLOAT_EQ(route.Distance({0, 0, 2}, {5, 0, 20}), 23);
  EXPECT_FLOAT_EQ(route.Distance({5, 0, 20}, {0, 0, 2}), 23);
  EXPECT_FLOAT_EQ(route.Distance({0, 0, 2}, {0, 0, 7}), 5);
  // A joint belongs to the first leg meeting it.
  EXPECT_EQ(route.NearestLeg({0, 0, 10}), 0u);
  EXPECT_EQ(route.NearestLeg({1, 0, 15}), 1u);
}

TEST(Route, OnTheLineMeasuresAlongAndOff) {
  const std::vector<Vec3> line{{0, 0, 0}, {0, 0, 10}, {10, 0, 20}};
  const auto [along, off] = OnTheLine(line, {-3, 0, 4});
  EXPECT_FLOAT_EQ(along, 4);
  EXPECT_FLOAT_EQ(off, 3);
  EXPECT_EQ(OnTheLine({}, {1, 0, 1}), std::make_pair(0.f, 0.f));
  EXPECT_EQ(OnTheLine({{0, 0, 0}}, {3, 0, 4}), std::make_pair(0.f, 5.f));
}

// The answers a route keeps for points asked again are those of the route
// read last: a level's way never answers for the next level's.
TEST(Route, KeptAnswersFollowTheRouteReadLast) {
  Route route = LRoute();
  // A mirrored L: north, then west.
  Route mirrored;
  mirrored.Build({{{0, 0, 0}, {0, 0, 1}, {0, 0, 10}}, {{0, 0, 10}, {0, 0, 1}, {-10, 0, 20}}});
  const Vec3 points[] = {{3, 0, 18}, {-3, 0, 18}, {0, 0, 5}, {8, 0, 21}, {-8, 0, 21}};
  for (int pass = 0; pass < 2; ++pass) {
    for (const Vec3& p : points) {
      EXPECT_EQ(route.NearestLeg(p), LRoute().NearestLeg(p));
      EXPECT_EQ(route.AlongLine(p), OnTheLine(route.Line(), p));
    }
    // Read again as the mirrored level: every kept answer goes.
    route.Build({{{0, 0, 0}, {0, 0, 1}, {0, 0, 10}}, {{0, 0, 10}, {0, 0, 1}, {-10, 0, 20}}});
    for (const Vec3& p : points) {
      EXPECT_EQ(route.NearestLeg(p), mirrored.NearestLeg(p));
      EXPECT_EQ(route.AlongLine(p), OnTheLine(mirrored.Line(), p));
    }
    route = LRoute();
  }
}

}  // namespace
}  // namespace vorn
