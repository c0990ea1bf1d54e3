/*
 * Turns the seconds since a blend began into the incoming camera's weight: EaseInOut over 2 s
 * gives 0.15625 after 0.5 s (t = 0.25).
 */
#include "engine/camera/CameraBlend.h"

#include "engine/math/Math.h"

namespace engine {

float CameraBlend::Weight(float elapsed) const {
  // Also catches a time of 0, which the division below could not take.
  if (IsCut()) return 1;
  const float t = math::Clamp01(elapsed / time);
  switch (style) {
    case Style::Cut:
      return 1;
    case Style::Linear:
      return t;
    case Style::EaseInOut:
      return t * t * (3 - 2 * t);
    case Style::EaseIn:
      return t * t;
    case Style::EaseOut:
      return 1 - (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace engine
