// The shipped level content: every level of GameSettings.levels generated
// headless from content/, with its segments chained, one start segment and
// ground under the player's start.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/SourceTree.h"
#include "level/GridGeneratorCell.h"
#include "level/LevelTestWorld.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using testing::LevelTestWorld;

// Level `level` generated from the shipped settings and level data.
struct ShippedLevel {
  explicit ShippedLevel(int level) {
    engine::Log::Clear();
    auto provider = std::make_shared<engine::ContentProvider>(
        testing::ShippedTypes(), engine::testing::ContentRoot(), w.t->GetResources());
    w.t->GetResources().SetProvider(provider);
    auto shipped = w.t->GetResources().Load<GameSettings>("settings/GameSettings.json");
    if (shipped) w.settings->levels = shipped->levels;
    w.Generate(level);
  }
  LevelTestWorld w;
};

size_t ExpectedSegmentCount(const LevelData& data) {
  size_t n = 0;
  for (const LevelData::Sequence& s : data.Sequences())
    n += s.Random() ? static_cast<size_t>(s.NumberOfSegments()) : s.LevelSegments().size();
  return n;
}

TEST(LevelContentTest, EveryShippedLevelGeneratesChainedWithGroundUnderThePlayerStart) {
  const int levelCount = ShippedLevel(1).w.settings->Levels().CycleLength();
  ASSERT_GE(levelCount, 5);
  for (int level = 1; level <= levelCount; ++level) {
    ShippedLevel shipped(level);
    LevelTestWorld& w = shipped.w;
    const std::string what = "level " + std::to_string(level);
    ASSERT_TRUE(w.generator->GenerationComplete()) << what;
    EXPECT_TRUE(engine::Log::Errors().empty()) << what << ": " << engine::Log::Errors().front();
    const auto& segments = w.generator->LevelSegments();
    ASSERT_TRUE(w.generator->LevelGenerationData().has_value()) << what;
    EXPECT_EQ(segments.size(), ExpectedSegmentCount(*w.generator->LevelGenerationData()->levelData))
        << what;
    EXPECT_EQ(w.waterRenderer->SharedMaterial(), w.generator->LevelGenerationData()->waterMaterial);
    for (size_t i = 1; i < segments.size(); ++i) {
      const float gap =
          glm::length(segments[i]->Entrance()->Position() - segments[i - 1]->Exit()->Position());
      EXPECT_LT(gap, 1e-3f) << what << ", segment " << i;
    }
    StartSegment* start = StartSegment::SceneInstance();
    ASSERT_NE(start, nullptr) << what;
    ASSERT_NE(start->PlayerStartTransform(), nullptr) << what;
    EXPECT_EQ(start->LevelSegment(), segments.front().Get()) << what;
    auto* physics = w.t->GetModule<engine::PhysicsWorld>();
    const engine::Vec3 above = start->PlayerStartTransform()->Position() + engine::Vec3(0, 2, 0);
    auto ground = physics->Raycast(above, {0, -1, 0}, 5);
    ASSERT_TRUE(ground.has_value()) << what;
    EXPECT_NEAR(ground->point.y, 0.5f, 1e-3f) << what;
  }
}

TEST(LevelContentTest, GridPatchesFillTheirCellsFromTheLevelSeed) {
  auto cellsOf = [](int level) {
    ShippedLevel shipped(level);
    std::vector<engine::Vec3> cells;
    for (auto* cell : shipped.w.generator->GetObject().GetComponentsInChildren<GridGeneratorCell>())
      cells.push_back(cell->GetTransform().Position());
    return cells;
  };
  // Level 2 holds a rock patch.
  const std::vector<engine::Vec3> first = cellsOf(2);
  EXPECT_GT(first.size(), 1u);
  EXPECT_EQ(cellsOf(2), first);
}

}  // namespace
}  // namespace vorn
