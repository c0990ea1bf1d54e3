#pragma once
// Draws the object's MeshFilter mesh with a material.
//
// SharedMaterial() is the asset the renderer points at (edits reach every
// renderer that shares it). Material() gives this renderer its own copy the
// first time it is asked, then keeps returning that copy: per-instance
// properties. An instantiated copy of the renderer points at the same
// material as its source but owns no copy yet: its first Material() makes
// its own.

#include <memory>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);

  const std::shared_ptr<engine::Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<engine::Material> material);
  // This renderer's own copy (made on first ask; null when it has no material).
  std::shared_ptr<engine::Material> Material();
  void SetMaterial(std::shared_ptr<engine::Material> material) {
    SetSharedMaterial(std::move(material));
  }
  bool HasOwnMaterial() const { return ownsMaterial_; }

  // World-space bounds: the box around the object's MeshFilter mesh bounds
  // under the object's transform; empty at the object's position without a
  // mesh.
  engine::Bounds Bounds() const;

  // Whether it shows in the sun's shadow map, and whether the sun's shadows
  // darken it. A water material never casts (its waves move in its own
  // shader); lines, particles and canvases take no part in shadows.
  bool castShadows = true;
  bool receiveShadows = true;

 private:
  friend void RegisterRenderTypes(TypeRegistry&);
  std::shared_ptr<engine::Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
