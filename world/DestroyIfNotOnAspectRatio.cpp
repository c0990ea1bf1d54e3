/*
 * Compares screen width over height with each authored ratio once, in Awake; the first match keeps
 * the object, and an empty list destroys it.
 */
#include "world/DestroyIfNotOnAspectRatio.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void DestroyIfNotOnAspectRatio::Awake() {
  engine::Runtime& rt = GetRuntime();
  const engine::Input& input = rt.GetInput();
  const float aspect =
      static_cast<float>(input.ScreenWidth()) / static_cast<float>(input.ScreenHeight());
  for (const engine::Vec2& ratio : aspectRatios) {
    // Strictly less, so a tolerance of 0 rejects even an exact match.
    if (std::fabs(aspect - ratio.x / ratio.y) < tolerance) return;
  }
  rt.Destroy(GetObject());
}

}  // namespace vorn
