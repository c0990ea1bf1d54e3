#pragma once
// An interactable that switches the light on its own object on or off.

#include "engine/render/Light.h"
#include "engine/scene/Ref.h"
#include "world/Interactable.h"

namespace vorn {

class LightToggle : public Interactable {
  ENGINE_COMPONENT(LightToggle)

 public:
  void Awake() override;
  void Interact() override;

  engine::Ref<engine::Light> lightToToggle;
};

}  // namespace vorn
