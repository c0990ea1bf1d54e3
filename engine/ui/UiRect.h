#pragma once
// A rectangle element of a canvas: anchors in the parent's rectangle (0..1),
// a pivot (0..1 inside itself), the pivot's offset from the anchors' reference
// point (x, y, and z towards the viewer's back for world canvases), and the
// size beyond the anchors' span. Its turn and scale are its object's local
// rotation and scale; the object's local position is not used by the UI.
//
// The UiModule lays out a canvas when something in it changed, just before
// drawing; Rect() and friends report the last layout. The setters mark the
// canvas; after writing the authored fields directly (content does, before
// the element joins), call MarkLayoutChanged.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class UiRect : public Component {
  ENGINE_COMPONENT(UiRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec3 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};

  void SetAnchorMin(Vec2 v) { Set(anchorMin, v); }
  void SetAnchorMax(Vec2 v) { Set(anchorMax, v); }
  void SetPivot(Vec2 v) { Set(pivot, v); }
  void SetAnchoredPosition(Vec3 v) { Set(anchoredPosition, v); }
  void SetSizeDelta(Vec2 v) { Set(sizeDelta, v); }
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);
  Vec3 LocalScale() const;
  void SetLocalScale(const Vec3& scale);
  // Lays this element's canvas out again at the next layout.
  void MarkLayoutChanged();
  // Lays this element and what is below it out again at the next layout
  // (its values or its transform changed, not the tree): the rest of its
  // canvas keeps its layout. Anything else lays the whole canvas out.
  void MarkMoved();

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override { MarkMoved(); }

  // Lays this element out in its parent's frame (the parent's own space).
  UiFrame LayOut(const UiFrame& parent) const;

  // --- the last layout ---------------------------------------------------
  bool IsLaidOut() const { return laidOut_; }
  const UiFrame& Frame() const { return frame_; }
  // Unrotated rectangle in target pixels (screen pixels on a screen canvas).
  ScreenRect Rect() const { return frame_.Rect(); }
  // Size in canvas units.
  Vec2 Size() const { return frame_.size; }
  Vec2 ScreenPosition() const { return frame_.PivotPoint(); }
  // Moves the pivot to a point in target pixels by changing anchoredPosition
  // (x and y; z stays).
  void SetScreenPosition(Vec2 point);
  bool Contains(Vec2 point) const { return laidOut_ && frame_.Contains(point); }
  Canvas* GetCanvas() const { return canvas_.Get(); }

  // Written by the UiModule.
  void SetLayout(const UiFrame& parent, const UiFrame& own, Canvas* canvas);

 private:
  friend class UiModule;
  template <class V>
  void Set(V& field, const V& v) {
    if (field == v) return;
    field = v;
    MarkMoved();
  }
  Vec2 AnchorReference(const UiFrame& parent) const;

  bool laidOut_ = false;
  UiFrame parentFrame_;
  UiFrame frame_;
  Ref<Canvas> canvas_;
  // Where the UiModule's last layout of the canvas put it: its element
  // index (-1: the canvas root or unknown) and its parent then. A move
  // under another parent lays the canvas out whole.
  int element_ = -1;
  Ref<Object> laidOutParent_;
  bool queued_ = false;  // in its canvas's moved list
};

}  // namespace engine
