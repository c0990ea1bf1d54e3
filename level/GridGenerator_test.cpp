/*
 * Runs the grid generator in a test runtime with a fixed seed and checks which cells it fills,
 * where the pieces sit, how many random draws it makes and when it stops. The fixture builds piece
 * templates, fills their neighbour tables and adds a generator to the scene; the tests then read
 * its lists and child objects. The tests at the end call the weighted pick and the validation of
 * GridGeneratorCell directly.
 */
#include "level/GridGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/testing/TestRuntime.h"
#include "level/GridGeneratorCell.h"

namespace vorn {
namespace {

using engine::Object;
using engine::Vec3;

class GridGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    t->GetRandom().InitState(kSeed);
  }

  // A cell piece template with its six validated (empty) direction entries.
  Object& Piece(const std::string& name) {
    auto root = Object::Create(name);
    // OnValidate is called by hand because AllowEverywhere and the fixed neighbourData indexes
    // used below need the six entries it makes.
    root->AddComponent<GridGeneratorCell>().OnValidate();
    return t->GetResources().AddTemplate(name, std::move(root));
  }

  static GridGeneratorCell& CellOf(Object& piece) {
    return *piece.GetComponent<GridGeneratorCell>();
  }

  // Every direction of `piece` may hold any of `neighbours`, weight 1 each.
  static void AllowEverywhere(Object& piece, const std::vector<Object*>& neighbours) {
    for (auto& entry : CellOf(piece).neighbourData) {
      for (Object* n : neighbours)
        entry.possibleNeighbours.push_back({*n, 1.0f});
    }
  }

  GridGenerator& Generate(GridPosition size, const std::vector<Object*>& starts,
                          Vec3 position = Vec3(0), Vec3 cellSize = Vec3(1)) {
    auto root = Object::Create("Grid");
    root->GetTransform().SetLocalPosition(position);
    auto& g = root->AddComponent<GridGenerator>();
    g.gridSize = size;
    g.cellSize = cellSize;
    for (Object* s : starts)
      g.startingCells.emplace_back(*s);
    // All fields must be set before this call, because the generator runs as it wakes in the
    // scene. When the reference is returned, the cells are already placed.
    t->AddToScene(std::move(root));
    return g;
  }

  static constexpr int kSeed = 1234;
  engine::testing::TestRuntime t;
};

TEST_F(GridGeneratorTest, FillsALineRightOfTheStartCellAroundTheCentre) {
  Object& a = Piece("a");
  Object& b = Piece("b");
  AllowEverywhere(a, {&a, &b});
  AllowEverywhere(b, {&a, &b});

  GridGenerator& g = Generate({3, 1, 1}, {&a, &b}, Vec3(10, 0, 0), Vec3(2, 1, 1));

  // Both pieces allow both pieces everywhere, so the line fills whatever is drawn. Each cell has
  // just one free neighbour inside the grid, the next one to the right, which fixes the order of
  // the list too.
  std::vector<GridPosition> expected{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(g.cellPositionsFilled, expected);
  EXPECT_TRUE(g.cellsToProcess.empty());
  Object& grid = g.GetObject();
  ASSERT_EQ(grid.ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // 10 + 2i + 1 - 3: centred on the generator, cell 0 at the low end.
    Vec3 p = grid.Child(i).GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 8.0f + 2.0f * i) << i;
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_NE(grid.Child(i).GetComponent<GridGeneratorCell>(), nullptr);
  }
}

// With no candidates in any direction the start cell is still processed, but nothing grows from
// it, even though the grid has room for 27 cells.
TEST_F(GridGeneratorTest, EmptyNeighbourListsLeaveOnlyTheStartCell) {
  Object& a = Piece("a");
  GridGenerator& g = Generate({3, 3, 3}, {&a});
  EXPECT_EQ(g.GetObject().ChildCount(), 1);
  EXPECT_EQ(g.cellPositionsFilled, (std::vector<GridPosition>{{0, 0, 0}}));
  EXPECT_TRUE(g.cellsToProcess.empty());
}

TEST_F(GridGeneratorTest, ZeroSizeGridStillGetsItsStartCell) {
  for (GridPosition size : {GridPosition{0, 2, 2}, GridPosition{2, 0, 2}, GridPosition{2, 2, 0},
                            GridPosition{0, 0, 0}}) {
    std::string name = "a";  // appended, not "a" + ...: GCC 12 warns falsely (-Wrestrict) at -O3
    name += std::to_string(size.x) + std::to_string(size.y) + std::to_string(size.z);
    // The size is part of the name, as in "a022", so each pass works with a template of its own.
    Object& a = Piece(name);
    AllowEverywhere(a, {&a});
    GridGenerator& g = Generate(size, {&a});
    EXPECT_EQ(g.GetObject().ChildCount(), 1);
    EXPECT_EQ(g.cellPositionsFilled, (std::vector<GridPosition>{{0, 0, 0}}));
    // Half a cell up from the centre along an axis of size 0.
    Vec3 p = g.GetObject().Child(0).GetTransform().Position();
    // Cell 0 sits at half a cell minus half the grid: 0.5 - 1 = -0.5 for size 2, and 0.5 - 0 = 0.5
    // for size 0.
    EXPECT_FLOAT_EQ(p.x, size.x == 0 ? 0.5f : -0.5f);
  }
}

// Draws: start cell, then per processed cell the pick and one per direction
// whose list is not empty, whether or not its position can be used.
TEST_F(GridGeneratorTest, PositionsOutsideTheGridStillConsumeADraw) {
  Object& a = Piece("a");
  AllowEverywhere(a, {&a});
  Object& b = Piece("b");
  // Only two of the six lists of b are filled, so processing b costs two direction draws where a
  // costs six.
  CellOf(b).neighbourData[0].possibleNeighbours.push_back({a, 2.0f});  // right
  CellOf(b).neighbourData[3].possibleNeighbours.push_back({a, 3.0f});  // down

  struct Case {
    Object* start;
    std::vector<float> totals;
  };
  for (const Case& c : {Case{&a, {1, 1, 1, 1, 1, 1}}, Case{&b, {2, 3}}}) {
    // The previous case has moved the shared random state on, so it is set back before each
    // comparison.
    t->GetRandom().InitState(kSeed);
    GridGenerator& g = Generate({1, 1, 1}, {c.start});
    EXPECT_EQ(g.GetObject().ChildCount(), 1);

    // A second random generator with the same seed replays the expected draws by hand: 1 + 1 + 6 =
    // 8 for a and 1 + 1 + 2 = 4 for b. The end states are then compared, which also covers draws
    // whose result was discarded.
    engine::Random expected(kSeed);
    expected.Range(0, 1);  // start cell
    expected.Range(0, 1);  // cell to process
    for (float total : c.totals)
      expected.Range(0.0f, total);
    EXPECT_EQ(t->GetRandom().GetState(), expected.GetState()) << c.start->Name();
  }
}

TEST_F(GridGeneratorTest, StopsOnceMoreThanAThousandCellsWait) {
  Object& a = Piece("a");
  AllowEverywhere(a, {&a});
  GridGenerator& g = Generate({24, 24, 24}, {&a});

  size_t waiting = g.cellsToProcess.size();
  // The check runs after each processed cell, which adds at most six.
  EXPECT_GT(waiting, GridGenerator::kMaxCellsToProcess);
  EXPECT_LE(waiting, GridGenerator::kMaxCellsToProcess + 6);
  // Fewer than 24 * 24 * 24 = 13824 filled cells shows that the limit ended the run, not a full
  // grid.
  EXPECT_LT(g.cellPositionsFilled.size(), 24u * 24u * 24u);
  // Stopping early must not separate the two records: each filled position still has its piece as
  // a child.
  EXPECT_EQ(static_cast<size_t>(g.GetObject().ChildCount()), g.cellPositionsFilled.size());
}

TEST_F(GridGeneratorTest, BrokenStartCellsReportAndPlaceNothing) {
  Object& bare = t->GetResources().AddTemplate("bare", Object::Create("bare"));
  GridGenerator& none = Generate({2, 2, 2}, {});
  EXPECT_EQ(none.GetObject().ChildCount(), 0);
  EXPECT_TRUE(engine::Log::Contains("startingCells is empty"));

  // The log is not cleared between the two halves; the messages differ, so each search can only
  // find its own.
  GridGenerator& notACell = Generate({2, 2, 2}, {&bare});
  EXPECT_EQ(notACell.GetObject().ChildCount(), 0);
  EXPECT_TRUE(engine::Log::Contains("startingCells[0] is not a GridGeneratorCell template"));
}

TEST(GridGeneratorCell, PickCandidateFollowsWeightsAndBoundaries) {
  using Datum = GridGeneratorCell::NeighbourCellDatum;
  // Null templates are enough here, because PickCandidate reads nothing but the weights.
  auto weights = [](const std::vector<float>& ws) {
    std::vector<Datum> out;
    out.reserve(ws.size());
    for (float w : ws)
      out.push_back({nullptr, w});
    return out;
  };
  struct Case {
    std::vector<float> weights;
    float r;
    int expected;
  };
  // Weights 2, 0, 2 make the ranges 0..2 and 2..4, so a draw of exactly 2 goes to index 0. A
  // negative weight takes up no range: -1, 2 leaves 0..2 to index 1. With 1, 1 the ranges end at
  // 2, so 2.5 gives -1.
  const Case cases[] = {
      {{2, 0, 2}, 0.0f, 0}, {{2, 0, 2}, 2.0f, 0}, {{2, 0, 2}, 2.5f, 2},
      {{2, 0, 2}, 4.0f, 2}, {{0, 0}, 0.0f, -1},   {{-1, -2}, -1.5f, -1},
      {{-1, 2}, 0.5f, 1},   {{3, -2}, 1.0f, 0},   {{1, 1}, 2.5f, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridGeneratorCell::PickCandidate(weights(c.weights), c.r), c.expected)
        << "r = " << c.r << ", first weight " << c.weights[0];
  }
}

TEST(GridGeneratorCell, UnusableEntryFallsThroughToTheNextOfTheSameDirection) {
  engine::testing::TestRuntime t;
  Object& zero = t->GetResources().AddTemplate("zero", Object::Create("zero"));
  zero.AddComponent<GridGeneratorCell>();
  Object& good = t->GetResources().AddTemplate("good", Object::Create("good"));
  GridGeneratorCell& goodCell = good.AddComponent<GridGeneratorCell>();

  GridGeneratorCell& cell = t->CreateObject("cell").AddComponent<GridGeneratorCell>();
  // For the right direction the first entry's weights sum to -1 and match nothing, the second
  // entry is for up, and the third has no candidates, so the fourth has to supply the piece.
  cell.neighbourData = {{{1, 0, 0}, {{zero, 0.0f}, {zero, -1.0f}}},
                        {{0, 1, 0}, {{zero, 5.0f}}},
                        {{1, 0, 0}, {}},
                        {{1, 0, 0}, {{good, 1.0f}}}};
  // The result is the template's own component, not a copy, which is why the addresses can be
  // compared.
  EXPECT_EQ(cell.GetRandomNeighbourInDirection({1, 0, 0}), &goodCell);
  EXPECT_EQ(cell.GetRandomNeighbourInDirection({0, 0, -1}), nullptr);

  // With the only usable entry gone, the search runs off the end of the table and gives null.
  cell.neighbourData.pop_back();
  EXPECT_EQ(cell.GetRandomNeighbourInDirection({1, 0, 0}), nullptr);
}

TEST(GridGeneratorCell, ValidationKeepsSixEntriesInDrawOrder) {
  const std::vector<GridPosition> order{{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                        {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  // The sizes cover an empty table, one that must grow, one that fits and one that must shrink.
  for (size_t authored : {0u, 2u, 6u, 9u}) {
    GridGeneratorCell cell;
    // Entry i gets i candidates, so its count tells afterwards which authored entry it was. The
    // direction (7, 7, 7) is none of the six and must be overwritten.
    for (size_t i = 0; i < authored; ++i)
      cell.neighbourData.push_back(
          {{7, 7, 7}, std::vector<GridGeneratorCell::NeighbourCellDatum>(i)});
    cell.OnValidate();
    ASSERT_EQ(cell.NeighbourData().size(), 6u) << authored;
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(cell.NeighbourData()[i].direction, order[i]) << authored << " " << i;
      // Entries are kept from the front; appended ones are empty.
      EXPECT_EQ(cell.NeighbourData()[i].possibleNeighbours.size(), i < authored ? i : 0u);
    }
  }
}

}  // namespace
}  // namespace vorn
