#pragma once
// A horizontal bar showing a value 0..1 by the width of its fill: the fill
// element's anchors span the left part (anchorMin.x = 0, anchorMax.x = value)
// of its parent, applied at every layout.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {

class UiRect;

class UiSlider : public Component {
  ENGINE_COMPONENT(UiSlider)
 public:
  float value = 0;
  Ref<UiRect> fillRect;
  Event<float> onValueChanged;

  float Value() const { return value; }
  // Clamped to 0..1; raises onValueChanged when the value changes.
  void SetValue(float v);
  void ApplyFill();
  void OnValidate() override;
};

}  // namespace engine
