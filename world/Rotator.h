#pragma once
// Spins a child about the right axis of another child, in world space.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class Rotator : public engine::Component {
  ENGINE_COMPONENT(Rotator)

 public:
  engine::Ref<engine::Object> transformToRotate;
  engine::Ref<engine::Object> rotationAxisTransform;
  float rotationSpeed = 0;  // degrees per second

  void Update() override;
  // Both must be direct children of this object, and different ones.
  void OnValidate() override;
};

}  // namespace vorn
