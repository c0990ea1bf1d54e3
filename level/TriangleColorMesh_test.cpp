/*
 * Tests the mesh colouring on two small built-in sources: a quad whose output can be written out
 * by hand, and a cloud of triangles for random patches. The fixture gives each test a new runtime
 * with a fixed random seed and an empty log. The random tests compare generator states before and
 * after, which reveals an extra or missing draw even where the colours happen to agree. PaintPatch
 * is also tested alone, with no randomness, for its exact boundary.
 */
#include "level/TriangleColorMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Color;
using engine::Vec3;

const Color kBase{0.2f, 0.4f, 0.6f, 1.0f};
const Color kRed{1, 0, 0, 1};

class TriangleColorMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is reached through static calls and can still hold lines from an earlier test, which
    // would upset the error counts.
    engine::Log::Clear();
    // A fixed seed makes the patches land in the same places on each run.
    t->GetRandom().InitState(7);
    colorMesh = &t->CreateObject("art").AddComponent<TriangleColorMesh>();
    colorMesh->baseColor = kBase;
  }

  // A flat quad of two triangles sharing the diagonal 0-2.
  static std::shared_ptr<engine::Mesh> Quad() {
    auto m = std::make_shared<engine::Mesh>();
    m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    // Both triangles are wound so that their normals point along +y: for the first, (0,0,1) cross
    // (1,0,1) is (0,1,0).
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
  }

  // Many small triangles spread through a box, for patches to land on.
  static std::shared_ptr<engine::Mesh> Cloud() {
    auto m = std::make_shared<engine::Mesh>();
    std::vector<Vec3> v;
    std::vector<uint32_t> tri;
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 4; ++y) {
        for (int z = 0; z < 3; ++z) {
          // The steps differ by axis, so the box has three different side lengths and mixing up
          // two axes would show. The first corners reach 6, 2.1 and 4; the small offsets stretch
          // the box to 6.1 and 4.1 in x and z.
          Vec3 p(x * 1.5f, y * 0.7f, z * 2.0f);
          // Read before the insert, so it is the index of this triangle's first corner: 0, 3, 6
          // and so on.
          uint32_t base = static_cast<uint32_t>(v.size());
          v.insert(v.end(), {p, p + Vec3(0, 0, 0.1f), p + Vec3(0.1f, 0, 0)});
          tri.insert(tri.end(), {base, base + 1, base + 2});
        }
      }
    }
    m->SetVertices(std::move(v));
    m->SetTriangles(std::move(tri));
    return m;
  }

  engine::testing::TestRuntime t;
  // Owned by the object in the runtime; SetUp points it at a new component for each test.
  TriangleColorMesh* colorMesh = nullptr;
};

TEST_F(TriangleColorMeshTest, MalformedSourceGivesOneErrorAndNoMesh) {
  // A good mesh is generated first, so the null pointer at the end shows that the old result was
  // cleared and not merely never made.
  colorMesh->mesh = Quad();
  colorMesh->GenerateMesh();
  ASSERT_NE(colorMesh->GeneratedMesh(), nullptr);
  // Vertices replaced after the triangles: indices 2 and 3 now point past them.
  colorMesh->mesh->SetVertices({{0, 0, 0}, {0, 0, 1}});
  // Cleared again so that the count below covers just the second call.
  engine::Log::Clear();
  colorMesh->GenerateMesh();
  EXPECT_EQ(colorMesh->GeneratedMesh(), nullptr);
  EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

TEST_F(TriangleColorMeshTest, UnsharesEveryCornerAndShadesFlat) {
  colorMesh->mesh = Quad();
  colorMesh->GenerateMesh();
  const auto& out = colorMesh->GeneratedMesh();
  ASSERT_NE(out, nullptr);
  EXPECT_NE(out, colorMesh->mesh);
  EXPECT_EQ(out->Triangles(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  // Source vertices 0 and 2 lie on the shared diagonal, so they appear twice, once for each
  // triangle.
  const std::vector<Vec3> expected{{0, 0, 0}, {0, 0, 1}, {1, 0, 1},
                                   {0, 0, 0}, {1, 0, 1}, {1, 0, 0}};
  EXPECT_EQ(out->Vertices(), expected);
  ASSERT_EQ(out->Normals().size(), 6u);
  // Both triangles lie in the plane y = 0, so each corner must have the straight-up normal.
  for (const Vec3& n : out->Normals()) {
    EXPECT_NEAR(n.y, 1.0f, 1e-5f);
  }
  EXPECT_EQ(out->Bounds().Min(), Vec3(0, 0, 0));
  EXPECT_EQ(out->Bounds().Max(), Vec3(1, 0, 1));
  // The source is left as it was.
  EXPECT_EQ(colorMesh->mesh->VertexCount(), 4);
}

TEST_F(TriangleColorMeshTest, WithoutPatchesEveryVertexKeepsTheBaseColourAndNoDrawIsMade) {
  TriangleColorMesh::PatchDatum none;
  none.color = kRed;
  none.numberOfPatches = 0;
  // The large radius is there to show that a count of zero is enough to prevent painting.
  none.maxPatchRadiusPercentage = 100;
  // Two ways to have no patches: an empty list, and two entries that each ask for none.
  for (const std::vector<TriangleColorMesh::PatchDatum>& data :
       {std::vector<TriangleColorMesh::PatchDatum>{}, std::vector{none, none}}) {
    colorMesh->mesh = Cloud();
    colorMesh->patchData = data;
    auto before = t->GetRandom().GetState();
    colorMesh->GenerateMesh();
    // Equal states mean that not even an unused number was drawn.
    EXPECT_EQ(t->GetRandom().GetState(), before);
    const auto& colors = colorMesh->GeneratedMesh()->Colors();
    // The cloud has 5 * 4 * 3 = 60 triangles with three corners each.
    ASSERT_EQ(colors.size(), 180u);
    for (const Color& c : colors)
      EXPECT_EQ(c, kBase);
  }
}

TEST_F(TriangleColorMeshTest, PatchPaintsOnlyTrianglesWhoseFirstCornerIsStrictlyInside) {
  // Triangle 0: first corner exactly on the radius, the others at the centre.
  // Triangle 1: first corner just inside, the others far outside.
  std::vector<Vec3> positions{{1, 0, 0},      {0, 0, 0}, {0, 0, 0},
                              {0, 0.999f, 0}, {5, 0, 0}, {0, 0, 5}};
  std::vector<Color> colors(6, kBase);
  // With radius 1 around the origin, distance 1 is not below the radius and 0.999 is. The second
  // and third corners are placed to give the opposite answer, so a test of the wrong corner, or of
  // the triangle's centre, would fail.
  TriangleColorMesh::PaintPatch(positions, colors, Vec3(0), 1.0f, kRed);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(colors[i], kBase) << i;
  for (int i = 3; i < 6; ++i)
    EXPECT_EQ(colors[i], kRed) << i;
}

// Replays the draws (centre x, y, z, then the radius) with a copy of the
// generator; at 100 % the radius is exactly half the bounding box's diagonal.
TEST_F(TriangleColorMeshTest, FullRadiusPatchesFollowTheDrawOrderAndLaterOnesPaintOver) {
  colorMesh->mesh = Cloud();
  const Color kGreen{0, 1, 0, 1};
  // The values are colour, patch count, minimum and maximum percentage, in the order the members
  // are declared.
  TriangleColorMesh::PatchDatum red{kRed, 3, 100, 100};
  TriangleColorMesh::PatchDatum green{kGreen, 2, 100, 100};
  colorMesh->patchData = {red, green};

  engine::Random replay;
  // The state must be copied before GenerateMesh advances the generator, or the replay would start
  // in the wrong place.
  replay.SetState(t->GetRandom().GetState());
  colorMesh->GenerateMesh();
  const auto& out = *colorMesh->GeneratedMesh();

  const Vec3 mn = out.Bounds().Min(), mx = out.Bounds().Max();
  const float e = glm::length(out.Bounds().extents);
  std::vector<Color> expected(out.Vertices().size(), kBase);
  int painted = 0;
  // Red comes before green, as in patchData; where spheres overlap, the later colour must remain.
  for (const auto* datum : {&red, &green}) {
    for (int i = 0; i < datum->numberOfPatches; ++i) {
      Vec3 c;
      c.x = replay.Range(mn.x, mx.x);
      c.y = replay.Range(mn.y, mx.y);
      c.z = replay.Range(mn.z, mx.z);
      // Both limits are the same, yet the call is repeated to match the one GenerateMesh makes for
      // each patch.
      float radius = replay.Range(e, e);
      EXPECT_EQ(radius, e);
      for (size_t v = 0; v < expected.size(); v += 3) {
        if (glm::length(out.Vertices()[v] - c) < radius) {
          expected[v] = expected[v + 1] = expected[v + 2] = datum->color;
          ++painted;
        }
      }
    }
  }
  // Matching end states show that both sides used the generator equally.
  EXPECT_EQ(t->GetRandom().GetState(), replay.GetState());
  // Guards against an empty success: if no sphere reached a first corner, the colour comparison
  // would prove little.
  EXPECT_GT(painted, 0);
  EXPECT_EQ(out.Colors(), expected);
}

TEST_F(TriangleColorMeshTest, ValidationRaisesTheMaximumToTheMinimum) {
  // Three cases: maximum below, above and equal to the minimum. Only the first may change, from 10
  // to 30.
  colorMesh->patchData = {{kRed, 1, 30, 10}, {kRed, 1, 10, 30}, {kRed, 1, 20, 20}};
  colorMesh->OnValidate();
  EXPECT_EQ(colorMesh->patchData[0].MaxPatchRadiusPercentage(), 30);
  EXPECT_EQ(colorMesh->patchData[1].MaxPatchRadiusPercentage(), 30);
  EXPECT_EQ(colorMesh->patchData[1].MinPatchRadiusPercentage(), 10);
  EXPECT_EQ(colorMesh->patchData[2].MaxPatchRadiusPercentage(), 20);
}

TEST_F(TriangleColorMeshTest, MissingSourceMeshReportsAndBuildsNothing) {
  // The fixture assigns no source, so the mesh pointer is still null here.
  colorMesh->GenerateMesh();
  EXPECT_EQ(colorMesh->GeneratedMesh(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("no source mesh"));
}

}  // namespace
}  // namespace vorn
