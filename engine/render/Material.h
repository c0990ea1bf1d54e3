#pragma once
// A material: which shader draws a mesh, and named float and colour
// properties. A shared asset: renderers point at one material; a renderer
// that asks for its own (MeshRenderer::Material()) gets a private copy, so
// per-instance properties never leak into the others.
//
// Shaders and the properties they read:
//   Lit        vertex colour x "color", one directional light, point lights,
//              ambient and fog (RenderSettings); flat-shaded.
//   Printable  as Lit, but only the part below a world height is drawn: the
//              float named by printHeightProperty ("printHeight" unless
//              the material names another).
//   Water      "color" (alpha: opacity), "waveHeight", "waveSpeed".
//   Unlit      vertex colour x "color"; no light, no fog.
// Lines and particles draw unlit whatever the kind.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Resources.h"

namespace engine {

enum class ShaderKind { Lit, Water, Printable, Unlit };

class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);

// Named properties, authored as lists ({"name": ..., "value": ...}).
struct MaterialFloat {
  std::string name;
  float value = 0;
};
struct MaterialColor {
  std::string name;
  Color value;
};

class Material : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Material";
  static constexpr std::string_view kColor = "color";
  static constexpr std::string_view kPrintHeight = "printHeight";
  static constexpr std::string_view kWaveHeight = "waveHeight";
  static constexpr std::string_view kWaveSpeed = "waveSpeed";

  Material() = default;
  explicit Material(ShaderKind kind, Color color = {}) : shader(kind) { SetColor(kColor, color); }
  std::string_view AssetTypeName() const override { return kTypeName; }

  ShaderKind shader = ShaderKind::Lit;
  // The float that carries a printable material's print height: content
  // whose game writes its own property name says so here.
  std::string printHeightProperty{kPrintHeight};
  // Optional sprite texture under content/ (lines use it; stretch or tile).
  std::string texture;

  // The printable cut, from the property printHeightProperty names.
  float PrintHeight() const { return GetFloat(printHeightProperty, 0); }

  bool HasFloat(std::string_view name) const;
  float GetFloat(std::string_view name, float fallback = 0) const;
  void SetFloat(std::string_view name, float value);
  bool HasColor(std::string_view name) const;
  Color GetColor(std::string_view name, Color fallback = {}) const;
  void SetColor(std::string_view name, Color value);
  // The main colour ("color").
  Color MainColor() const { return GetColor(kColor); }
  void SetMainColor(Color c) { SetColor(kColor, c); }

  const std::vector<MaterialFloat>& Floats() const { return floats_; }
  const std::vector<MaterialColor>& ColorProperties() const { return colors_; }

  // Water and anything not opaque draw after the opaque meshes, blended.
  bool IsTransparent() const { return shader == ShaderKind::Water || MainColor().a < 0.999f; }

  // A copy with the same shader and properties, named after its source.
  std::shared_ptr<Material> Copy() const;

  // Authored lists that name a property twice keep the last value.
  void OnValidate() override;

 private:
  friend void RegisterRenderTypes(TypeRegistry&);
  // A material has a handful of properties: a list is the quickest lookup.
  std::vector<MaterialFloat> floats_;
  std::vector<MaterialColor> colors_;
};

}  // namespace engine
