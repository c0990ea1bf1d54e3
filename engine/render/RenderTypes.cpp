// The render module's authored types: what content may say about cameras,
// lights, a scene's ambient light and fog, meshes on objects, materials and
// lines.

#include "engine/content/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& reg) {
  reg.Enum<ShaderKind>("ShaderKind", {{"Lit", ShaderKind::Lit},
                                      {"Water", ShaderKind::Water},
                                      {"Printable", ShaderKind::Printable},
                                      {"Unlit", ShaderKind::Unlit}});
  reg.Enum<LightType>("LightType",
                      {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
  reg.Enum<ShadowCastingMode>("ShadowCastingMode",
                              {{"Off", ShadowCastingMode::Off},
                               {"On", ShadowCastingMode::On},
                               {"TwoSided", ShadowCastingMode::TwoSided},
                               {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
  reg.Enum<LineTextureMode>(
      "LineTextureMode", {{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}});

  reg.Record<Lens>("Lens")
      .Field("fieldOfView", &Lens::fieldOfView)
      .Field("nearClipPlane", &Lens::nearClipPlane)
      .Field("farClipPlane", &Lens::farClipPlane);
  reg.Record<MaterialFloat>("MaterialFloat")
      .Field("name", &MaterialFloat::name)
      .Field("value", &MaterialFloat::value);
  reg.Record<MaterialColor>("MaterialColor")
      .Field("name", &MaterialColor::name)
      .Field("value", &MaterialColor::value);

  reg.Asset<Material>(std::string(Material::kTypeName))
      .Field("shader", &Material::shader)
      .Field("texture", &Material::texture)
      .Field("printHeightProperty", &Material::printHeightProperty)
      .Field("floats", &Material::floats_)
      .Field("colors", &Material::colors_);

  reg.Asset<Mesh>(std::string(Mesh::kTypeName))
      .Field("positions", &Mesh::vertices_)
      .Field("triangles", &Mesh::authoredTriangles_)
      .Field("colors", &Mesh::colors_)
      .Field("normals", &Mesh::normals_);

  reg.Component<Camera>()
      .Field("lens", &Camera::lens)
      .Field("backgroundColor", &Camera::backgroundColor);
  reg.Component<Light>()
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowDistance", &Light::shadowDistance);
  reg.Component<SceneLighting>()
      .Field("ambientColor", &SceneLighting::ambientColor)
      .Field("fog", &SceneLighting::fog)
      .Field("fogColor", &SceneLighting::fogColor)
      .Field("fogStartDistance", &SceneLighting::fogStartDistance)
      .Field("fogEndDistance", &SceneLighting::fogEndDistance);
  reg.Component<MeshFilter>().Field("mesh", &MeshFilter::mesh);
  reg.Component<MeshRenderer>()
      .Field("material", &MeshRenderer::material_)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
  reg.Component<LineRenderer>()
      .Field("positions", &LineRenderer::positions_)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("material", &LineRenderer::material)
      .Field("textureMode", &LineRenderer::textureMode)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("shadowCastingMode", &LineRenderer::shadowCastingMode);
}

}  // namespace engine
