// Cutting land into chunks: the grid's pieces cover the land exactly (area
// per facing, nothing outside its cell), big faces are split at the lines.

#include "app/meshbake/LandChunks.h"

#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

namespace vorn::meshbake {
namespace {

// Area of the faces whose normal points along `facing`.
float Area(const engine::Mesh& mesh, const engine::Vec3& facing) {
  float area = 0;
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const engine::Vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    if (glm::dot(glm::normalize(n), facing) > 0.99f) area += glm::length(n) / 2;
  }
  return area;
}

TEST(LandChunks, GridPiecesTileTheLandExactlyAndStayInTheirCells) {
  // A slab of 6 x 1 x 4 whose top is two triangles spanning every cell.
  const auto land = engine::MeshBuilder::Box({6, 1, 4});
  const auto chunks = CutIntoGrid(*land, 3, 2);
  ASSERT_EQ(chunks.size(), 6u);
  const engine::Vec3 facings[] = {{0, 1, 0},  {0, -1, 0}, {1, 0, 0},
                                  {-1, 0, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const engine::Vec3& facing : facings) {
    float sum = 0;
    for (const LandChunk& c : chunks)
      sum += Area(*c.mesh, facing);
    EXPECT_NEAR(sum, Area(*land, facing), 1e-4f) << facing.x << facing.y << facing.z;
  }
  // Cells of 2 x 2 in row-major order; each chunk's top is its whole cell.
  EXPECT_EQ(chunks[0].origin, engine::Vec3(-2, 0, -1));
  EXPECT_EQ(chunks[5].origin, engine::Vec3(2, 0, 1));
  for (const LandChunk& c : chunks) {
    EXPECT_NEAR(Area(*c.mesh, {0, 1, 0}), 4, 1e-4f);
    for (const engine::Vec3& p : c.mesh->Vertices()) {
      EXPECT_LE(std::abs(p.x), 1 + 1e-5f);
      EXPECT_LE(std::abs(p.z), 1 + 1e-5f);
    }
    EXPECT_EQ(c.mesh->Colors().size(), c.mesh->Vertices().size());
  }
}

TEST(LandChunks, RefusesAnEmptyGrid) {
  EXPECT_TRUE(CutIntoGrid(*engine::MeshBuilder::Box({1, 1, 1}), 0, 2).empty());
}

}  // namespace
}  // namespace vorn::meshbake
