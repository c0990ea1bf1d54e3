#pragma once
// A polyline drawn as a camera-facing ribbon, unlit: widths and colours blend
// from start to end along it. Points are in world space (or, with
// useWorldSpace off, in the object's local space).

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/ShadowCastingMode.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Component {
  ENGINE_COMPONENT(LineRenderer)
 public:
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or drops the last ones.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (reads give the origin) with an error line.
  Vec3 GetPosition(int index) const;
  void SetPosition(int index, Vec3 position);
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  const std::vector<Vec3>& Positions() const { return positions_; }

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  std::shared_ptr<engine::Material> material;
  // Stretch: the texture spans the whole line once; Tile: it repeats every
  // world unit along the line.
  LineTextureMode textureMode = LineTextureMode::Stretch;
  bool useWorldSpace = true;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::Off;

  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Color color;
  };
  // The ribbon as triangles (three vertices each), facing `cameraPosition`.
  std::vector<Vertex> BuildRibbon(Vec3 cameraPosition) const;

 private:
  friend void RegisterRenderTypes(TypeRegistry&);
  std::vector<Vec3> positions_;
};

}  // namespace engine
