#pragma once
// A box of `size` (object-space, scaled by the object) around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vec3 size{1};
  void SetSize(const Vec3& s) {
    size = glm::max(s, Vec3(0));
    NoteEdit();
  }

  void OnValidate() override { size = glm::max(size, Vec3(0)); }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool convex,
                                               ShapePool& pool) const override;
  ShapeKey Key() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
};

}  // namespace engine
