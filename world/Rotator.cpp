/*
 * Turns the target each frame around the axis object's current right direction, scaled by frame
 * time so that the speed does not depend on the frame rate. Nothing turns unless both references
 * are set.
 */
#include "world/Rotator.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

void Rotator::Update() {
  if (!transformToRotate || !rotationAxisTransform) return;
  const engine::Vec3 axis = rotationAxisTransform->GetTransform().Right();
  const float degrees = rotationSpeed * GetRuntime().GetTime().deltaTime;
  transformToRotate->GetTransform().Rotate(axis, degrees, engine::Space::World);
}

void Rotator::OnValidate() {
  engine::Object* self = &GetObject();
  // Comparing the parent rejects this object itself as well as grandchildren and strangers.
  if (transformToRotate && transformToRotate->Parent() != self) transformToRotate = {};
  if (!transformToRotate) {
    return;
  }
  // The target is settled first, so when both name the same child the target stays and the axis is
  // cleared.
  if (rotationAxisTransform && (rotationAxisTransform->Parent() != self ||
                                rotationAxisTransform.Get() == transformToRotate.Get())) {
    rotationAxisTransform = {};
  }
}

}  // namespace vorn
