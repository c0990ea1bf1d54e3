#pragma once
// An enemy's bar: shown on creation and held at no world rotation, so it
// stays level and faces one way however the enemy under it turns.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class UiImage;
}

namespace vorn {

class HealthBar : public engine::Component {
  ENGINE_COMPONENT(HealthBar)

 public:
  void Awake() override;
  // After the routines phase, in which the enemy turns, so the bar is drawn
  // level in the same frame.
  void LateUpdate() override;

  engine::Ref<engine::UiImage> fillImage;
};

}  // namespace vorn
