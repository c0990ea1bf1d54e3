/*
 * Computes a canvas's scale and marks canvases for a new layout on edits, enabling and disabling.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

float Canvas::ScaleFactor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  // Blending logarithms gives a geometric mean: 1080x960 against 540x960 has logs 1 and 0, which
  // at match 0.5 blend to 0.5, a scale of about 1.414.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  return std::exp2(math::LerpUnclamped(w, h, math::Clamp01(matchWidthOrHeight)));
}

void Canvas::OnValidate() {
  matchWidthOrHeight = math::Clamp01(matchWidthOrHeight);
  referenceResolution = glm::max(referenceResolution, Vec2(1));
  size = glm::max(size, Vec2(0));
  MarkLayoutChanged();
}

void Canvas::OnEnable() {
  MarkLayoutChanged();
  MarkUiLayoutChanged(GetObject());
}

void Canvas::OnDisable() {
  MarkUiLayoutChanged(GetObject());
}

void MarkUiLayoutChanged(const Object& o) {
  Canvas* outermost = nullptr;
  for (const Object* p = &o; p; p = p->Parent()) {
    // The climb goes on to the top, so an outer canvas replaces an inner one.
    if (Canvas* c = p->GetComponent<Canvas>()) outermost = c;
  }
  if (outermost) outermost->MarkLayoutChanged();
}

}  // namespace engine
