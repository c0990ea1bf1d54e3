#pragma once
// Lays out the canvases that changed (see Canvas.h) in OnPresent, and fills
// the UI parts of the draw list from the kept layout of every canvas; the
// pointer is dispatched at the start of the next frame against what was
// drawn, after laying out what code changed between frames (start-up,
// tests). A frame whose UI did not change lays nothing out; an element that
// only moved is laid out again with its subtree; a new screen size lays out
// every screen canvas. Add it after UiDrawListModule; without that
// module nothing is drawn, layout and pointer dispatch still run.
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

  // Lays out the canvases that changed since their last layout.
  void LayOut(Runtime& rt);
  // Whole canvases laid out so far (a steady UI adds none, nor do elements
  // that only moved).
  int64_t CanvasLayouts() const { return canvasLayouts_; }
  // Element subtrees laid out again on their own so far.
  int64_t MovedLayouts() const { return movedLayouts_; }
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
  // Where screen canvases go, in pixels from the bottom-left.
  struct ScreenArea {
    Vec2 min{0};
    Vec2 max{-1};
  };
  // The layout of one root canvas, kept until it changes.
  struct Pass {
    Ref<Canvas> canvas;  // none: free for another canvas
    bool onScreen = true;
    Mat4 canvasToWorld{1};
    std::vector<Element> elements;  // draw order
  };

  Pass& PassFor(Canvas& canvas, size_t& index);
  void LayOutCanvas(Canvas& canvas, const ScreenArea& screen, Pass& pass);
  bool LayOutMoved(Canvas& canvas, Pass& pass);
  static void ForgetMoved(Canvas& canvas);
  bool Visit(Object& o, const UiFrame& parent, Pass& pass, size_t& next);
  void Dispatch(Runtime& rt);
  void Draw(Runtime& rt);

  // Kept from frame to frame (their element lists keep their room).
  std::vector<Pass> passes_;
  std::vector<size_t> screenOrder_;  // passes drawn on screen, by sortOrder
  std::vector<size_t> worldOrder_;
  ScreenArea screenArea_;
  int64_t canvasLayouts_ = 0;
  int64_t movedLayouts_ = 0;
  Ref<Object> pressed_;
  std::vector<Ref<Component>> pointerScratch_;  // the pressed object's components
  Vec2 pressPosition_{0};
};

}  // namespace engine
