/*
 * Keeps a slider's value within 0..1, turning non-finite input into 0, and mirrors it in the
 * fill's right anchor.
 */
#include "engine/ui/UiSlider.h"

#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

void UiSlider::SetValue(float v) {
  v = std::isfinite(v) ? math::Clamp01(v) : 0.0f;
  if (v == value) return;
  value = v;
  ApplyFill();
  // Comes last, so listeners see the new value and fill.
  onValueChanged.Invoke(value);
}

void UiSlider::ApplyFill() {
  value = std::isfinite(value) ? math::Clamp01(value) : 0.0f;
  UiRect* fill = fillRect.Get();
  if (!fill) return;
  fill->SetAnchorMin({0, fill->anchorMin.y});
  fill->SetAnchorMax({value, fill->anchorMax.y});
}

void UiSlider::OnValidate() {
  ApplyFill();
}

}  // namespace engine
