#pragma once
// The browser build's window: the page's canvas with a WebGL2 context. It
// turns the page's events into the runtime's input, screen size and pause
// notifications, as Window does on the desktop:
//   - touch and mouse drive the primary pointer (PointerRouter); the page's
//     events arrive between frames and are replayed in PumpEvents, so a tap
//     inside one frame still gives a down and an up;
//   - the tab going to the background (page hidden) pauses the application
//     at once, while the page can still store progress; showing it resumes;
//   - Escape and the phone's back key are the input's back key;
//   - the screen is the canvas in device pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/PauseTracker.h"
#include "engine/app/PointerRouter.h"

namespace engine {

class Runtime;

class BrowserWindow {
 public:
  // A pointer event as the page reported it, in CSS pixels from the canvas's
  // top-left corner.
  struct PointerEvent {
    enum class Kind { MouseDown, MouseUp, MouseMove, FingerDown, FingerMove, FingerUp };
    Kind kind;
    int64_t finger = 0;
    double x = 0;
    double y = 0;
  };

  // The canvas with its context current, or null with `error` filled.
  static std::unique_ptr<BrowserWindow> Open(Runtime& rt, std::string& error);
  ~BrowserWindow();
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  // Feeds the pointer events received since the last call to the runtime.
  void PumpEvents();

  // From the page's event handlers.
  void QueuePointer(const PointerEvent& event) { events_.push_back(event); }
  void SetHidden(bool hidden);
  // Escape, or the phone's back key (the page's history entry, see
  // web/shell.html).
  void PressBack();
  void UpdateScreenSize();
  // The part of the canvas clear of the screen's notches, from the page.
  void UpdateSafeArea();
  // CSS pixels per screen pixel, on each axis.
  Vec2 CssPerPixel() const {
    return {static_cast<float>(cssWidth_ / width_), static_cast<float>(cssHeight_ / height_)};
  }

 private:
  explicit BrowserWindow(Runtime& rt);
  Vec2 ToScreen(double cssX, double cssY) const;

  Runtime* rt_;
  PointerRouter pointer_;
  PauseTracker pause_;
  std::vector<PointerEvent> events_;
  int context_ = 0;
  double cssWidth_ = 1;
  double cssHeight_ = 1;
  int width_ = 1;
  int height_ = 1;
  int framesSinceSafeArea_ = 0;
};

}  // namespace engine
