#include "engine/app/BrowserWindow.h"

// The browser's window; the desktop build uses engine/app/Window.cpp.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "engine/scene/Runtime.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// Phones report up to 3 device pixels per CSS pixel; beyond 2 the fill cost
// grows faster than anyone can see on a small screen.
constexpr double kMaxPixelRatio = 2.0;

using Kind = BrowserWindow::PointerEvent::Kind;

// How far into the canvas the screen's notches reach from each edge, in CSS
// pixels: left, bottom, right, top. The page's #safe element is padded by
// env(safe-area-inset-*); the canvas may be narrower than the screen.
EM_JS(void, SafeInsetsCss, (double* out), {
  var safe = document.getElementById('safe');
  var canvas = document.getElementById('canvas');
  var inset = [ 0, 0, 0, 0 ];
  if (safe && canvas) {
    var style = getComputedStyle(safe);
    var c = canvas.getBoundingClientRect();
    inset = [
      parseFloat(style.paddingLeft) - c.left,
      c.bottom - (innerHeight - parseFloat(style.paddingBottom)),
      c.right - (innerWidth - parseFloat(style.paddingRight)),
      parseFloat(style.paddingTop) - c.top,
    ];
  }
  for (var i = 0; i < 4; ++i)
    HEAPF64[(out >> 3) + i] = inset[i] > 0 ? inset[i] : 0;
});

// The insets change without a resize when a browser's bars come and go; a
// look twice a second keeps the layout clear of them.
constexpr int kSafeAreaFrames = 30;

BrowserWindow* Self(void* userData) {
  return static_cast<BrowserWindow*>(userData);
}

// A type that is neither start, end nor cancel counts as a move. A cancelled touch is queued as a
// finger up, or the pointer would stay held by a finger that sends nothing more.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
  Kind kind = Kind::FingerMove;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = Kind::FingerDown;
  if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    kind = Kind::FingerUp;
  }
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds touches that did not change. Without this test, lifting one finger would
    // queue an up for the others still on the canvas.
    if (!t.isChanged) continue;
    Self(userData)->QueuePointer(
        {kind, t.identifier, static_cast<double>(t.targetX), static_cast<double>(t.targetY)});
  }
  // Handled: no scrolling, no zoom, no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
  // Buttons other than the left are left to the page, while moves pass whatever the button field
  // says.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  Kind kind = Kind::MouseMove;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) kind = Kind::MouseDown;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) kind = Kind::MouseUp;
  Self(userData)->QueuePointer(
      {kind, 0, static_cast<double>(e->targetX), static_cast<double>(e->targetY)});
  return EM_TRUE;
}

// Escape is the back key; every other key stays the page's.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* userData) {
  if (std::strcmp(e->key, "Escape") != 0) return EM_FALSE;
  if (!e->repeat) Self(userData)->PressBack();
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
  Self(userData)->SetHidden(e->hidden);
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* userData) {
  Self(userData)->UpdateScreenSize();
  return EM_FALSE;
}

}  // namespace

BrowserWindow::BrowserWindow(Runtime& rt) : rt_(&rt), pointer_(rt.GetInput()) {}

std::unique_ptr<BrowserWindow> BrowserWindow::Open(Runtime& rt, std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    error = "this browser gives no WebGL2 context to the page";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);

  std::unique_ptr<BrowserWindow> w(new BrowserWindow(rt));
  w->context_ = static_cast<int>(context);
  void* self = w.get();
  emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, self, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, OnMouse);
  emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnResize);
  w->UpdateScreenSize();
  return w;
}

BrowserWindow::~BrowserWindow() {
  // Removes all handlers registered through the html5 API, not just those of this window.
  emscripten_html5_remove_all_event_listeners();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void BrowserWindow::UpdateScreenSize() {
  emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
  cssWidth_ = std::max(cssWidth_, 1.0);
  cssHeight_ = std::max(cssHeight_, 1.0);
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  width_ = std::max(1, static_cast<int>(cssWidth_ * ratio + 0.5));
  height_ = std::max(1, static_cast<int>(cssHeight_ * ratio + 0.5));
  emscripten_set_canvas_element_size(kCanvas, width_, height_);
  rt_->GetInput().SetScreenSize(width_, height_);
  UpdateSafeArea();
}

void BrowserWindow::UpdateSafeArea() {
  double inset[4] = {0, 0, 0, 0};
  SafeInsetsCss(inset);
  const Vec2 perCss(width_ / cssWidth_, height_ / cssHeight_);
  rt_->GetInput().SetSafeInsets(Vec2(inset[0], inset[1]) * perCss,
                                Vec2(inset[2], inset[3]) * perCss);
}

// Scales by the real buffer size, rounding included, and flips y to count from the bottom. With
// 390 x 844 CSS pixels over 780 x 1688, the point (100, 44) becomes (200, 1600).
Vec2 BrowserWindow::ToScreen(double cssX, double cssY) const {
  const double sx = width_ / cssWidth_;
  const double sy = height_ / cssHeight_;
  return {static_cast<float>(cssX * sx), static_cast<float>((cssHeight_ - cssY) * sy)};
}

void BrowserWindow::SetHidden(bool hidden) {
  // Told now, not at the next frame: a hidden page gets no more frames, and
  // the game stores its progress when it hears of the pause.
  pause_.SetMinimised(hidden);
  // Focus is not tracked in this window, so the hidden flag alone decides the pause.
  pause_.Apply(*rt_);
}

void BrowserWindow::PressBack() {
  rt_->GetInput().PressBack();
}

void BrowserWindow::PumpEvents() {
  pointer_.BeginEvents();
  for (const PointerEvent& e : events_) {
    const Vec2 p = ToScreen(e.x, e.y);
    switch (e.kind) {
      case Kind::MouseDown:
        pointer_.MouseButton(true, p);
        break;
      case Kind::MouseUp:
        pointer_.MouseButton(false, p);
        break;
      case Kind::MouseMove:
        pointer_.MouseMove(p);
        break;
      case Kind::FingerDown:
        pointer_.FingerDown(e.finger, p);
        break;
      case Kind::FingerMove:
        pointer_.FingerMove(e.finger, p);
        break;
      case Kind::FingerUp:
        pointer_.FingerUp(e.finger, p);
        break;
    }
  }
  events_.clear();
  pause_.Apply(*rt_);
  if (++framesSinceSafeArea_ >= kSafeAreaFrames) {
    framesSinceSafeArea_ = 0;
    UpdateSafeArea();
  }
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
