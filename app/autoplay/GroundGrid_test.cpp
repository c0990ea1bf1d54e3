// The ground grid's way finding on terrain laid out by hand: round an
// obstacle, nothing when the ground does not join up, a way of one point
// when the ends meet, and dear cells passed round when that is cheaper.

#include "app/autoplay/GroundGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn::autoplay {
namespace {

using engine::Vec2;

Block Box(Vec2 min, Vec2 max) {
  return {min, max};
}

// Ground 20 m square round the origin.
Terrain Field() {
  Terrain terrain;
  terrain.ground.push_back(Box({-10, -10}, {10, 10}));
  return terrain;
}

std::vector<const Obstacle*> All(const Terrain& terrain) {
  std::vector<const Obstacle*> all;
  for (const Obstacle& o : terrain.obstacles)
    all.push_back(&o);
  return all;
}

std::vector<Vec2> WayOver(const Terrain& terrain, Vec2 from, Vec2 to) {
  return GroundGrid(terrain, All(terrain), from, to).Way(from, to);
}

float Length(const std::vector<Vec2>& way) {
  float length = 0;
  for (size_t i = 1; i < way.size(); ++i)
    length += glm::length(way[i] - way[i - 1]);
  return length;
}

TEST(GroundGrid, AWayRoundAWallStepsCellByCellAndKeepsOutOfIt) {
  Terrain terrain = Field();
  const Block wall = Box({-0.5f, -3}, {0.5f, 3});
  terrain.obstacles.push_back({wall, wall.Grown(0.25f)});
  const Vec2 from(-3, 0), to(3, 0);
  const std::vector<Vec2> way = WayOver(terrain, from, to);
  ASSERT_GE(way.size(), 2u);
  EXPECT_EQ(way.front(), from);
  EXPECT_EQ(way.back(), to);
  for (size_t i = 1; i < way.size(); ++i) {
    // Cell to neighbouring cell; the ends are the points asked for, not
    // their cells' centres.
    const bool end = i == 1 || i + 1 == way.size();
    EXPECT_LE(glm::length(way[i] - way[i - 1]), GroundGrid::kCell * (end ? 2.2f : 1.5f)) << i;
    EXPECT_FALSE(wall.Contains(way[i])) << i << ": " << way[i].x << ", " << way[i].y;
  }
  // Round one end of the wall: longer than straight, not a long detour.
  EXPECT_GT(Length(way), 7.5f);
  EXPECT_LT(Length(way), 11);
}

TEST(GroundGrid, FindsAWayOnlyWhereTheGroundJoinsUp) {
  struct Case {
    const char* what;
    std::vector<Block> ground;
    std::vector<Block> cores;
    Vec2 from;
    Vec2 to;
    bool found;
  };
  const Block field = Box({-10, -10}, {10, 10});
  const Case cases[] = {
      {"open ground", {field}, {}, {-3, 0}, {3, 0}, true},
      {"a gap between two rocks",
       {field},
       {Box({-1, -10}, {1, -0.3f}), Box({-1, 0.3f}, {1, 10})},
       {-3, 0},
       {3, 0},
       true},
      {"a wall from edge to edge",
       {field},
       {Box({-0.5f, -11}, {0.5f, 11})},
       {-3, 0},
       {3, 0},
       false},
      {"the target inside an obstacle", {field}, {Box({2, -1}, {4, 1})}, {-3, 0}, {3, 0}, false},
      {"the target over water", {Box({-10, -10}, {1, 10})}, {}, {-3, 0}, {3, 0}, false},
      {"two islands",
       {Box({-10, -10}, {-1, 10}), Box({1, -10}, {10, 10})},
       {},
       {-3, 0},
       {3, 0},
       false},
      {"starting pressed into a rock",
       {field},
       {Box({-3.5f, -1}, {-2.8f, 1})},
       {-3, 0},
       {3, 0},
       true},
      {"ends further apart than the grid reaches",
       {Box({-100, -1}, {100, 1})},
       {},
       {-40, 0},
       {40, 0},
       false},
  };
  for (const Case& k : cases) {
    Terrain terrain;
    terrain.ground = k.ground;
    for (const Block& core : k.cores)
      terrain.obstacles.push_back({core, core});
    EXPECT_EQ(WayOver(terrain, k.from, k.to).size() >= 2, k.found) << k.what;
  }
}

TEST(GroundGrid, WhenStartIsGoalTheWayIsThatOnePoint) {
  const Terrain terrain = Field();
  const Vec2 at(1.1f, -2.3f);
  const std::vector<Vec2> way = WayOver(terrain, at, at);
  ASSERT_EQ(way.size(), 1u);
  EXPECT_EQ(way.front(), at);
}

// An unwanted source's reach is dear but passable: a small one is walked
// round, one covering the whole way is walked through.
TEST(GroundGrid, DearCellsArePassedRoundWhenThatIsCheaper) {
  const Vec2 from(-3, 0), to(3, 0);
  const auto crossesReach = [&](const Block& reach) {
    Terrain terrain = Field();
    terrain.unwanted.push_back(reach);
    const std::vector<Vec2> way = WayOver(terrain, from, to);
    EXPECT_GE(way.size(), 2u);
    for (const Vec2& p : way) {
      if (reach.Contains(p)) return true;
    }
    return false;
  };
  EXPECT_FALSE(crossesReach(Box({-0.5f, -0.5f}, {0.5f, 0.5f})));
  EXPECT_TRUE(crossesReach(Box({-1, -10}, {1, 10})));
}

}  // namespace
}  // namespace vorn::autoplay
