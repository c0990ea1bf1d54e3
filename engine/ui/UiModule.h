#pragma once
// Lays out every canvas once a frame, in OnPresent, and fills the UI parts of
// the draw list from that layout; the pointer is dispatched at the start of
// the next frame against what was drawn (laid out first only when no layout
// was made in the frame before: the first frame, or edits between frames). Add it after
// UiDrawListModule; without that module nothing is drawn, layout and pointer
// dispatch still run.
//
// Draw order: screen canvases by sortOrder (ties in scene order), each tree
// depth-first, parents before children, an object's graphics in component
// order. The topmost element is the one drawn last.

#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class UiRect;

class UiModule : public RuntimeModule {
 public:
  void OnFrameStart(Runtime& rt) override;
  void OnPresent(Runtime& rt) override;

  void LayOut(Runtime& rt);
  // The topmost element that can be hit at a screen point (as of the last
  // layout), or null.
  Object* Raycast(Vec2 screenPoint) const;
  bool IsPointerOverUi(Runtime& rt) const;
  // The object that received the current press, if any.
  Object* PressedObject() const { return pressed_.Get(); }

 private:
  struct Element {
    Ref<Object> object;
    UiFrame frame;
  };
  struct Pass {
    Ref<Canvas> canvas;
    Mat4 canvasToWorld{1};
    std::vector<Element> elements;  // draw order
  };

  static Pass& NextPass(std::vector<Pass>& passes, size_t& used);
  void LayOutCanvas(Canvas& canvas, Vec2 screen);
  void Visit(Object& o, const UiFrame& parent, Pass& pass);
  void Dispatch(Runtime& rt);
  void Draw(Runtime& rt);

  // Kept from frame to frame (their element lists keep their room); the
  // first screenCount_ / worldCount_ are this layout's.
  std::vector<Pass> screen_;  // sorted by sortOrder
  std::vector<Pass> world_;
  size_t screenCount_ = 0, worldCount_ = 0;
  int64_t laidOutFrame_ = -1;
  Ref<Object> pressed_;
  Vec2 pressPosition_{0};
};

}  // namespace engine
