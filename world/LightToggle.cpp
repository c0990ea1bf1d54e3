/*
 * Awake finds the Light on the same object once, and Interact flips its enabled state or, with no
 * light, does nothing.
 */
#include "world/LightToggle.h"

#include "engine/scene/Object.h"

namespace vorn {

void LightToggle::Awake() {
  lightToToggle = GetObject().GetComponent<engine::Light>();
}

void LightToggle::Interact() {
  if (lightToToggle) lightToToggle->SetEnabled(!lightToToggle->Enabled());
}

}  // namespace vorn
