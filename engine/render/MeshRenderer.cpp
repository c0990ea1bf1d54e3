#include "engine/render/MeshRenderer.h"

namespace engine {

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

}  // namespace engine
