/*
 * Loads materials, meshes and an object template from JSON text held in the tests, and checks the
 * values that arrive in the C++ objects. Each test registers the render types first, because the
 * loader looks up type and field names in that registry. One test covers well-formed content with
 * defaults left out; the other also feeds in broken mesh lists.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

TEST(RenderTypes, MaterialsAndRenderComponentsLoadFromContent) {
  TypeRegistry reg;
  RegisterRenderTypes(reg);
  Resources resources;
  ContentLoader loader(reg, resources, "content");
  auto asset = loader.AssetFromText("materials/print.json", R"({"type": "Material", "fields": {
      "shader": "Printable",
      "floats": [{"name": "printHeight", "value": 1}, {"name": "printHeight", "value": 2.5}],
      "colors": [{"name": "color", "value": [1, 0, 0]}]}})");
  auto material = std::dynamic_pointer_cast<Material>(asset);
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shader, ShaderKind::Printable);
  // printHeight is given twice, as 1 and then 2.5; the later entry wins and the list holds one
  // item.
  EXPECT_EQ(material->GetFloat(Material::kPrintHeight), 2.5f);
  EXPECT_EQ(material->Floats().size(), 1u) << "a repeated name keeps its last value";
  // A colour authored with three numbers gets alpha 1.
  EXPECT_EQ(material->MainColor(), (Color{1, 0, 0, 1}));
  // The template below names the material by this path. Adding the loaded object here lets the
  // renderer end up with the very same pointer, which is compared further down.
  resources.AddAsset("materials/print.json", material);

  auto root = loader.TemplateFromText("templates/lamp.json", R"({"name": "Lamp", "components": [
      {"type": "MeshRenderer", "fields": {"material": "materials/print.json", "castShadows": false}},
      {"type": "Light", "fields": {"type": "Point", "range": 4, "color": [1, 0.5, 0]}},
      {"type": "Camera", "fields": {"lens": {"fieldOfView": 40}}},
      {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 2, 3]], "textureMode": "Tile",
                                         "shadowCastingMode": "TwoSided"}}
  ]})");
  ASSERT_TRUE(root);
  EXPECT_EQ(loader.ErrorCount(), 0);
  auto* renderer = root->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->SharedMaterial(), material);
  EXPECT_FALSE(renderer->HasOwnMaterial());
  EXPECT_FALSE(renderer->castShadows);
  EXPECT_EQ(root->GetComponent<Light>()->type, LightType::Point);
  EXPECT_EQ(root->GetComponent<Light>()->range, 4);
  EXPECT_EQ(root->GetComponent<Camera>()->lens.fieldOfView, 40);
  // Just fieldOfView was authored, so the far plane must still be the default of Lens.
  EXPECT_EQ(root->GetComponent<Camera>()->lens.farClipPlane, Lens{}.farClipPlane);
  auto* line = root->GetComponent<LineRenderer>();
  EXPECT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(1, 2, 3));
  EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
  EXPECT_EQ(line->shadowCastingMode, ShadowCastingMode::TwoSided);
}

TEST(RenderTypes, BakedMeshFilesLoadAsMeshAssetsWithTheirListsChecked) {
  TypeRegistry reg;
  RegisterRenderTypes(reg);
  Resources resources;
  ContentLoader loader(reg, resources, "content");
  // The fourth vertex belongs to no triangle, yet it still gets a normal and a colour and still
  // widens the bounds, which is why Max().x is 2.
  auto mesh = std::dynamic_pointer_cast<Mesh>(
      loader.AssetFromText("meshes/tri.json", R"({"type": "Mesh", "fields": {
      "positions": [[0, 0, 0], [0, 0, 1], [1, 0, 0], [2, 0, 0]],
      "triangles": [0, 1, 2],
      "colors": [[1, 0, 0], [1, 0, 0], [1, 0, 0], [1, 0, 0]]}})"));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(loader.ErrorCount(), 0);
  EXPECT_EQ(mesh->Triangles(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(mesh->Colors()[3], (Color{1, 0, 0, 1}));
  ASSERT_EQ(mesh->Normals().size(), 4u);  // not authored: recalculated
  // The edges (0, 0, 1) and (1, 0, 0) have the cross product (0, 1, 0), so this winding faces up.
  EXPECT_NEAR(mesh->Normals()[0].y, 1.0f, 1e-5f);
  EXPECT_EQ(mesh->Bounds().Max().x, 2.0f);

  // Broken lists: an index past the vertices and a colour count that does not match.
  auto broken = std::dynamic_pointer_cast<Mesh>(
      loader.AssetFromText("meshes/broken.json", R"({"type": "Mesh", "fields": {
      "positions": [[0, 0, 0], [0, 0, 1], [1, 0, 0]],
      "triangles": [0, 1, 2, 0, 1, 7], "colors": [[1, 1, 1]]}})"));
  ASSERT_TRUE(broken);
  // Index 7 is past the three vertices, so the second triangle goes and the first stays.
  EXPECT_EQ(broken->TriangleCount(), 1);
  // One colour for three vertices cannot be matched up, so the whole list is dropped. The mesh
  // still loads, but the loader counts an error.
  EXPECT_TRUE(broken->Colors().empty());
  EXPECT_GT(loader.ErrorCount(), 0);
}

}  // namespace
}  // namespace engine
