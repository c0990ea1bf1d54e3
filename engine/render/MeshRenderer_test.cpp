#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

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
  EXPECT_EQ(own, ra.Material());
  EXPECT_EQ(ra.SharedMaterial(), own);
  EXPECT_EQ(own->shader, ShaderKind::Printable);
  EXPECT_EQ(own->GetFloat(Material::kPrintHeight), 2);
  own->SetFloat(Material::kPrintHeight, 5);
  own->SetMainColor({0, 1, 0, 1});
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
  EXPECT_EQ(own->GetFloat(Material::kPrintHeight), 5);

  // Pointing at a new shared material drops the private copy.
  ra.SetSharedMaterial(shared);
  EXPECT_FALSE(ra.HasOwnMaterial());
  EXPECT_NE(ra.Material(), own);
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
  m.SetMainColor({1, 1, 1, 0.5f});
  EXPECT_TRUE(m.IsTransparent());
  EXPECT_TRUE(Material(ShaderKind::Water).IsTransparent());
}

}  // namespace
}  // namespace engine
