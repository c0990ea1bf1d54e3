#pragma once
// A capsule around `center`: `height` is the whole length including both
// caps, along `direction` (0 = X, 1 = Y (vertical, the default), 2 = Z).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);

  void OnValidate() override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool convex,
                                               ShapePool& pool) const override;
  ShapeKey Key() const override {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
  }
};

}  // namespace engine
