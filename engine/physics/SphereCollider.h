#pragma once
// A sphere of `radius` around `center`; scaled by the largest scale axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  void SetRadius(float r) {
    radius = std::max(r, 0.0f);
    NoteEdit();
  }

  void OnValidate() override { radius = std::max(radius, 0.0f); }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool convex,
                                               ShapePool& pool) const override;
  ShapeKey Key() const override { return {center.x, center.y, center.z, radius}; }
};

}  // namespace engine
