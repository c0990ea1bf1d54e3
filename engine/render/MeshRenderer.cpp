/*
 * Manages a renderer's material, shared or private, and computes its world-space box. The
 * ownership flag tells whether the held material is a copy made here; setting a material clears
 * it, so the next Material() call copies again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

// ownsMaterial_ is left at its default of false; copying a true flag would leave two renderers
// editing one material as their own.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      material_(other.material_) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<engine::Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

std::shared_ptr<engine::Material> MeshRenderer::Material() {
  if (!material_) return nullptr;
  if (!ownsMaterial_) {
    material_ = material_->Copy();
    ownsMaterial_ = true;
  }
  return material_;
}

engine::Bounds MeshRenderer::Bounds() const {
  const Transform& t = GetTransform();
  const MeshFilter* filter = GetObject().GetComponent<MeshFilter>();
  if (!filter || !filter->mesh || filter->mesh->VertexCount() == 0) return {t.Position(), Vec3(0)};
  const engine::Bounds& local = filter->mesh->Bounds();
  const Vec3 mn = local.Min();
  const Vec3 mx = local.Max();
  engine::Bounds world{t.TransformPoint(mn), Vec3(0)};
  // The bits of corner choose max or min per axis: 5 takes max x, min y, max z. Corner 0 already
  // seeds the box.
  for (int corner = 1; corner < 8; ++corner) {
    const Vec3 p{corner & 1 ? mx.x : mn.x, corner & 2 ? mx.y : mn.y, corner & 4 ? mx.z : mn.z};
    world.Encapsulate(t.TransformPoint(p));
  }
  return world;
}

}  // namespace engine
