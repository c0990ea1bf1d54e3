/*
 * Loads two templates from JSON text through the real registry and content loader, then checks
 * that the values arrive in the components. The first template is stored as a resource so that the
 * second can refer to it by path. The input holds values that validation must change, so the test
 * also shows that validation runs as part of loading.
 */
#include "level/LevelTypes.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "level/GridGenerator.h"
#include "level/GridGeneratorCell.h"
#include "level/TriangleColorMesh.h"

namespace vorn {
namespace {

TEST(LevelTypes, GridPiecesAndGeneratorsLoadFromContent) {
  engine::TypeRegistry reg;
  RegisterLevelTypes(reg);
  // Checked before any loading, so a mistake in the registration shows up here and not as a
  // puzzling load error.
  EXPECT_EQ(reg.Verify(), 0);
  engine::Resources resources;
  engine::ContentLoader loader(reg, resources, "content");

  // The direction 5, 5, 5 is none of the neighbour directions expected below; validation has to
  // replace it.
  auto rock = loader.TemplateFromText("templates/rock.json", R"({"name": "Rock", "components": [
      {"type": "GridGeneratorCell", "fields": {"neighbourData": [
        {"direction": {"x": 5, "y": 5, "z": 5},
         "possibleNeighbours": [{"gridGeneratorCell": null, "probability": 2}]}]}}]})");
  ASSERT_TRUE(rock);
  // Must happen before the grid is loaded, because its startingCells entry names this path.
  engine::Object& rockTemplate = resources.AddTemplate("templates/rock.json", std::move(rock));

  auto grid = loader.TemplateFromText("templates/grid.json", R"({"name": "Grid", "components": [
      {"type": "GridGenerator", "fields": {"gridSize": {"x": 3, "y": 1, "z": 2},
        "cellSize": [2, 1, 2], "startingCells": [{"template": "templates/rock.json"}],
        "debugDrawGrid": false}},
      {"type": "TriangleColorMesh", "fields": {"meshName": "rocks", "baseColor": [1, 0, 0],
        "patchData": [{"color": [0, 1, 0], "numberOfPatches": 2,
                       "minPatchRadiusPercentage": 30, "maxPatchRadiusPercentage": 10}]}}]})");
  ASSERT_TRUE(grid);
  EXPECT_EQ(loader.ErrorCount(), 0);

  // Validation ran on load: six entries in draw order, the authored one kept first.
  const auto& entries = rockTemplate.GetComponent<GridGeneratorCell>()->NeighbourData();
  // One entry was authored, so validation added the other five. The authored one keeps its
  // neighbour and probability 2 but now has direction 1, 0, 0.
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].direction, (GridPosition{1, 0, 0}));
  ASSERT_EQ(entries[0].possibleNeighbours.size(), 1u);
  EXPECT_EQ(entries[0].possibleNeighbours[0].probability, 2.0f);

  auto* g = grid->GetComponent<GridGenerator>();
  EXPECT_EQ(g->gridSize, (GridPosition{3, 1, 2}));
  EXPECT_EQ(g->cellSize, engine::Vec3(2, 1, 2));
  ASSERT_EQ(g->startingCells.size(), 1u);
  // The path resolves to the stored template itself, not to a copy of it.
  EXPECT_EQ(g->startingCells[0].Get(), &rockTemplate);
  EXPECT_FALSE(g->debugDrawGrid);

  auto* art = grid->GetComponent<TriangleColorMesh>();
  EXPECT_EQ(art->meshName, "rocks");
  ASSERT_EQ(art->patchData.size(), 1u);
  // Authored as 10 with a minimum of 30, so validation raised it to 30.
  EXPECT_EQ(art->patchData[0].maxPatchRadiusPercentage, 30.0f);
}

}  // namespace
}  // namespace vorn
