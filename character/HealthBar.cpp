/*
 * Sets the world rotation, not the local one, so a turning parent is cancelled every frame.
 */
#include "character/HealthBar.h"

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vorn {

void HealthBar::Awake() {
  GetObject().SetActive(true);
}

void HealthBar::LateUpdate() {
  GetTransform().SetRotation(engine::math::Identity());
}

}  // namespace vorn
