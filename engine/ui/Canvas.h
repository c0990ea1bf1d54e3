#pragma once
// The root of a UI tree. Every object below it (a UiRect on each, or none:
// then it fills its parent) is a UI element.
//
// Screen space: drawn over everything in screen pixels; its rectangle is the
// screen divided by the scale factor, which maps the reference resolution to
// the screen (matching width at 0, height at 1, a geometric blend between).
// World space: a plane in the scene, placed by the canvas object's transform
// (its local XY plane, 1 canvas unit = 1 local unit, the transform's position
// at the canvas pivot); it is drawn and not touched by the pointer.
//
// A disabled canvas hides its whole tree. A canvas below another canvas is an
// element of the outer one that can hide its subtree the same way.
//
// A canvas is laid out again only when something in its tree changed: the UI
// components mark it as they join, leave, enable or disable, through the
// UiRect setters and when an element's transform is edited. Code that writes
// the authored fields directly (a canvas's, or a UiRect's after it was laid
// out) calls MarkLayoutChanged. An element that only moved (its rect values
// or its transform) is laid out again with what is below it, not the whole
// canvas.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class UiRect;

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpace;
  // Screen space.
  Vec2 referenceResolution{540, 960};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // higher draws later (on top) and is hit first
  // World space.
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // Canvas units to screen pixels for a screen of this size.
  float ScaleFactor(Vec2 screen) const;
  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Lays this canvas out again at the next layout.
  void MarkLayoutChanged() { layoutChanged_ = true; }
  bool LayoutChanged() const { return layoutChanged_; }

 private:
  friend class UiModule;
  friend class UiRect;
  bool layoutChanged_ = true;
  // Elements whose values or transforms changed since the last layout (see
  // UiRect::MarkMoved); kept with its room.
  std::vector<Ref<UiRect>> moved_;
};

// Marks the outermost canvas above `o` (or on it) as changed.
void MarkUiLayoutChanged(const Object& o);

}  // namespace engine
