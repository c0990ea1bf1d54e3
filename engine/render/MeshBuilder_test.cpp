/*
 * Tests the generated shapes by their geometry rather than by fixed vertex lists. The helpers
 * compute a triangle's normal and centre from the index list and check that a surface is closed;
 * the tests apply them to a table of solids, to a grid plane and to a merge with a mirrored part.
 * Facing is checked by comparing each normal with the direction from a point inside the shape to
 * the face.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace engine {
namespace {

Vec3 FaceNormal(const Mesh& m, size_t t) {
  const auto& v = m.Vertices();
  const auto& i = m.Triangles();
  // Left unnormalised: its length is twice the area, which lets the solids test skip triangles
  // with almost none.
  return glm::cross(v[i[3 * t + 1]] - v[i[3 * t]], v[i[3 * t + 2]] - v[i[3 * t]]);
}

Vec3 FaceCentre(const Mesh& m, size_t t) {
  const auto& v = m.Vertices();
  const auto& i = m.Triangles();
  return (v[i[3 * t]] + v[i[3 * t + 1]] + v[i[3 * t + 2]]) / 3.0f;
}

// Each undirected edge (by position) used by exactly two triangles, once in
// each direction: the surface is closed and consistently wound.
bool ClosedAndConsistent(const Mesh& m) {
  // Corners are unwelded and computed separately, so positions are rounded to 1/10000 of a unit
  // before they are compared.
  auto key = [](Vec3 p) {
    return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
  };
  std::map<std::pair<decltype(key(Vec3())), decltype(key(Vec3()))>, int> directed;
  const auto& v = m.Vertices();
  const auto& idx = m.Triangles();
  for (size_t t = 0; t < idx.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      Vec3 a = v[idx[t + e]], b = v[idx[t + (e + 1) % 3]];
      if (key(a) == key(b)) continue;  // degenerate edge at a pole
      ++directed[{key(a), key(b)}];
    }
  }
  for (const auto& [edge, count] : directed) {
    // Neighbours wound alike cross a shared edge in opposite directions. A hole leaves an edge
    // without its reverse, and a flipped face makes one direction count twice.
    auto back = directed.find({edge.second, edge.first});
    if (count != 1 || back == directed.end() || back->second != 1) return false;
  }
  return true;
}

struct Solid {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> build;
  // Expected half sizes; a z of 0 means that axis is not checked.
  Vec3 extents;
};

TEST(MeshBuilder, SolidsAreClosedOutwardFacingFlatAndSizedByTheirParameters) {
  const std::vector<Solid> solids = {
      {"box",
       [] {
         return MeshBuilder::Box({2, 1, 3});
       },
       {1, 0.5f, 1.5f}},
      {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 8); }, {0.5f, 1, 0.5f}},
      {"cone", [] { return MeshBuilder::Cone(1, 3, 6); }, {1, 1.5f, 0}},
      {"sphere", [] { return MeshBuilder::Sphere(1, 8, 6); }, {1, 1, 0}},
      {"capsule", [] { return MeshBuilder::Capsule(0.5f, 3, 8, 3); }, {0.5f, 1.5f, 0}},
      {"short capsule", [] { return MeshBuilder::Capsule(0.5f, 0.5f, 6, 2); }, {0.5f, 0.5f, 0}},
  };
  for (const Solid& s : solids) {
    SCOPED_TRACE(s.name);
    std::shared_ptr<Mesh> m = s.build();
    ASSERT_GT(m->TriangleCount(), 0);
    EXPECT_TRUE(ClosedAndConsistent(*m));
    ASSERT_EQ(m->Normals().size(), m->Vertices().size());
    ASSERT_EQ(m->Colors().size(), m->Vertices().size());
    for (int t = 0; t < m->TriangleCount(); ++t) {
      const Vec3 n = FaceNormal(*m, t);
      if (glm::length(n) < 1e-6f) continue;
      // Convex and centred on the origin (capsule: on its axis), so outward
      // is away from the axis point nearest the face.
      Vec3 c = FaceCentre(*m, t);
      // For the capsule of extents 0.5 and 1.5 this clamps the height to -1 to 1, its straight
      // core. For the box the limits would come out reversed (0.5 to -0.5), so the next line puts
      // other shapes back on the origin.
      Vec3 axis(0, math::Clamp(c.y, -s.extents.y + s.extents.x, s.extents.y - s.extents.x), 0);
      if (s.name.find("capsule") == std::string::npos) axis = Vec3(0);
      EXPECT_GT(glm::dot(n, c - axis), 0) << "triangle " << t;
      // Flat: every corner's normal is the face normal.
      for (int k = 0; k < 3; ++k) {
        Vec3 vn = m->Normals()[m->Triangles()[3 * t + k]];
        EXPECT_NEAR(glm::dot(vn, math::Normalize(n)), 1.0f, 1e-4f) << "triangle " << t;
      }
    }
    // Round solids: extents along Y (and X/Z where given exactly).
    EXPECT_NEAR(m->Bounds().extents.y, s.extents.y, 1e-4f);
    EXPECT_NEAR(m->Bounds().extents.x, s.extents.x, 1e-4f);
    // A ring need not have a corner on the Z axis: the six-sided cone of radius 1 reaches only
    // about 0.87 there.
    if (s.extents.z > 0) {
      EXPECT_NEAR(m->Bounds().extents.z, s.extents.z, 1e-4f);
    }
    EXPECT_NEAR(glm::length(m->Bounds().center), 0, 1e-4f);
  }
}

TEST(MeshBuilder, PlaneFacesUpAndSplitsIntoItsGrid) {
  auto m = MeshBuilder::Plane(4, 2, 4, 2, {0, 0, 1, 1});
  // Eight grid cells with two triangles each.
  EXPECT_EQ(m->TriangleCount(), 4 * 2 * 2);
  for (int t = 0; t < m->TriangleCount(); ++t)
    EXPECT_GT(FaceNormal(*m, t).y, 0);
  EXPECT_EQ(m->Bounds(), Bounds::FromMinMax({-2, 0, -1}, {2, 0, 1}));
  EXPECT_EQ(m->Colors()[0], (Color{0, 0, 1, 1}));
}

TEST(MeshBuilder, MergeTransformsPartsKeepsTheirColoursAndFixesMirroredWinding) {
  auto red = MeshBuilder::Box(Vec3(1), {1, 0, 0, 1});
  auto blue = MeshBuilder::Box(Vec3(1), {0, 0, 1, 1});
  const Mat4 moved = math::Trs({3, 0, 0}, math::Identity(), Vec3(1));
  // A scale of -1 on X turns the winding inside out, so this part exercises the corner swap in
  // Append.
  const Mat4 mirrored = math::Trs({-3, 0, 0}, math::Identity(), {-1, 1, 1});
  auto m = MeshBuilder::Merge({{red, Mat4(1)}, {blue, moved}, {nullptr, Mat4(1)}, {red, mirrored}});
  // The null part adds nothing, which leaves three boxes of 24 vertices.
  ASSERT_EQ(m->VertexCount(), 3 * red->VertexCount());
  EXPECT_EQ(m->Bounds(), Bounds::FromMinMax({-3.5f, -0.5f, -0.5f}, {3.5f, 0.5f, 0.5f}));
  // Parts are appended in order, so this is the first vertex of the blue box.
  EXPECT_EQ(m->Colors()[red->VertexCount()], (Color{0, 0, 1, 1}));
  // The boxes stand apart, so no edge of one can pair with an edge of another.
  EXPECT_TRUE(ClosedAndConsistent(*m));
  // Every face of every part still points away from its part's centre.
  for (int t = 0; t < m->TriangleCount(); ++t) {
    Vec3 c = FaceCentre(*m, t);
    // Part centres lie at x = -3, 0 and 3, and boxes reach 0.5 from them. A face at x = 2.5 gives
    // 0.83, which rounds to 1 and so to the centre at 3.
    Vec3 partCentre(std::round(c.x / 3) * 3, 0, 0);
    EXPECT_GT(glm::dot(FaceNormal(*m, t), c - partCentre), 0) << "triangle " << t;
    Vec3 vn = m->Normals()[m->Triangles()[size_t{3} * t]];
    EXPECT_GT(glm::dot(vn, c - partCentre), 0) << "triangle " << t;
  }
}

}  // namespace
}  // namespace engine
