#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

TEST(Mesh, RecalculatedNormalsAverageSharedFacesByArea) {
  // Two triangles share the corner at the origin: one in the XZ plane with
  // four times the area of one in the XY plane.
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 4}, {0, 1, 0}});
  m.SetTriangles({0, 2, 1, 0, 1, 3});
  m.RecalculateNormals();
  const Vec3 big = math::Normalize(glm::cross(Vec3(0, 0, 4), Vec3(1, 0, 0)));
  const Vec3 small = math::Normalize(glm::cross(Vec3(1, 0, 0), Vec3(0, 1, 0)));
  EXPECT_NEAR(glm::dot(m.Normals()[2], big), 1, 1e-5f);
  EXPECT_NEAR(glm::dot(m.Normals()[3], small), 1, 1e-5f);
  // The shared corner leans towards the face with four times the area.
  const Vec3 shared = m.Normals()[0];
  EXPECT_NEAR(glm::length(shared), 1, 1e-5f);
  EXPECT_NEAR(glm::dot(shared, math::Normalize(4.0f * big + small)), 1, 1e-5f);
}

TEST(Mesh, BoundsFollowVerticesAndBadTrianglesAreDroppedWithAnError) {
  Log::Clear();
  Mesh m;
  m.SetPath("meshes/broken.json");
  m.SetVertices({{-1, 2, 0}, {3, -1, 5}, {0, 0, 0}});
  EXPECT_EQ(m.Bounds(), Bounds::FromMinMax({-1, -1, 0}, {3, 2, 5}));
  const uint64_t before = m.Version();
  m.SetTriangles({0, 1, 2, 0, 1, 7, 2, 1});
  EXPECT_GT(m.Version(), before);
  EXPECT_EQ(m.Triangles(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_TRUE(Log::Contains("meshes/broken.json"));
  m.Clear();
  EXPECT_EQ(m.Bounds(), Bounds{});
  EXPECT_EQ(m.TriangleCount(), 0);
}

}  // namespace
}  // namespace engine
