/*
 * Checks when a renderer makes its own material copy, how world bounds follow from mesh and
 * transform, and how a material answers for missing properties and transparency. The object tests
 * build their scene in a TestRuntime; the last two need just a bare renderer or material.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

// Two renderers share one material, so a change made through the first can be checked against the
// second.
TEST(MeshRenderer, MaterialIsAPrivateCopyMadeOnFirstAskAndKept) {
  testing::TestRuntime t;
  auto shared = std::make_shared<Material>(ShaderKind::Printable, Color{1, 0, 0, 1});
  shared->SetPath("materials/print.json");
  shared->SetFloat(Material::kPrintHeight, 2);
  Object& a = t->CreateObject("A");
  Object& b = t->CreateObject("B");
  auto& ra = a.AddComponent<MeshRenderer>();
  auto& rb = b.AddComponent<MeshRenderer>();
  ra.SetSharedMaterial(shared);
  rb.SetSharedMaterial(shared);

  std::shared_ptr<Material> own = ra.Material();
  ASSERT_NE(own, shared);
  // The first call makes the copy and later calls return the same one, so edits made through the
  // pointer stay with the renderer.
  EXPECT_EQ(own, ra.Material());
  EXPECT_EQ(ra.SharedMaterial(), own);
  EXPECT_EQ(own->shader, ShaderKind::Printable);
  EXPECT_EQ(own->GetFloat(Material::kPrintHeight), 2);
  own->SetFloat(Material::kPrintHeight, 5);
  own->SetMainColor({0, 1, 0, 1});
  // The copy's 5 and green must not reach the shared 2 and red.
  EXPECT_EQ(shared->GetFloat(Material::kPrintHeight), 2);
  EXPECT_EQ(shared->MainColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(rb.SharedMaterial(), shared);

  // An instantiated copy starts on the source's material and copies again
  // when it asks for its own.
  Object& copy = t->Instantiate(a);
  auto* rc = copy.GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->SharedMaterial(), own);
  EXPECT_FALSE(rc->HasOwnMaterial());
  rc->Material()->SetFloat(Material::kPrintHeight, 9);
  // The instantiated object's copy now holds 9, while the material it came from keeps its 5.
  EXPECT_EQ(own->GetFloat(Material::kPrintHeight), 5);

  // Pointing at a new shared material drops the private copy.
  ra.SetSharedMaterial(shared);
  EXPECT_FALSE(ra.HasOwnMaterial());
  EXPECT_NE(ra.Material(), own);
}

TEST(MeshRenderer, BoundsAreTheMeshBoundsUnderTheWholeTransform) {
  testing::TestRuntime t;
  Object& parent = t->CreateObject("Parent");
  parent.GetTransform().SetLocalScale({2, 2, 2});
  Object& o = t->CreateObject("Box", &parent);
  o.AddComponent<MeshFilter>().mesh = MeshBuilder::Box({1, 2, 4});
  auto& r = o.AddComponent<MeshRenderer>();
  o.GetTransform().SetLocalPosition({1, 0.5f, 0});
  o.GetTransform().SetLocalEulerAngles({0, 90, 0});

  // Turned a quarter about Y: x and z swap; the parent doubles it all.
  const Bounds b = r.Bounds();
  // Extents are half sizes: (0.5, 1, 2) turns into (2, 1, 0.5), and the parent's scale of 2 makes
  // it (4, 2, 1). The centre goes from (1, 0.5, 0) to (2, 1, 0).
  EXPECT_NEAR(b.center.x, 2, 1e-4f);
  EXPECT_NEAR(b.center.y, 1, 1e-4f);
  EXPECT_NEAR(b.extents.x, 4, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1, 1e-4f);

  Object& bare = t->CreateObject("Bare");
  bare.GetTransform().SetPosition({3, 4, 5});
  // With no mesh, the bounds shrink to a point at the object's world position.
  EXPECT_EQ(bare.AddComponent<MeshRenderer>().Bounds(), (Bounds{{3, 4, 5}, Vec3(0)}));
}

TEST(MeshRenderer, WithoutAMaterialThereIsNothingToCopy) {
  MeshRenderer r;
  EXPECT_EQ(r.Material(), nullptr);
  EXPECT_FALSE(r.HasOwnMaterial());
}

TEST(Material, PropertiesFallBackWhenMissingAndTransparencyFollowsShaderAndAlpha) {
  Material m;
  EXPECT_EQ(m.GetFloat("missing", 3), 3);
  EXPECT_EQ(m.GetColor("missing", {0, 0, 0, 1}), (Color{0, 0, 0, 1}));
  EXPECT_FALSE(m.IsTransparent());
  // Alpha below 1 is enough to make this material transparent; the water shader is transparent
  // even with its default colour.
  m.SetMainColor({1, 1, 1, 0.5f});
  EXPECT_TRUE(m.IsTransparent());
  EXPECT_TRUE(Material(ShaderKind::Water).IsTransparent());
}

}  // namespace
}  // namespace engine
