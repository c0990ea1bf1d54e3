#pragma once
// The platform window: an SDL2 window with an OpenGL 3.3 core context, and
// the translation of its events into the runtime's input, screen size and
// pause notifications.

#include <memory>
#include <string>

#include "engine/app/PauseTracker.h"
#include "engine/app/PointerRouter.h"

struct SDL_Window;

namespace engine {

class Runtime;

class Window {
 public:
  struct Config {
    int width = 540;
    int height = 960;
    std::string title = "Vorn";
    bool resizable = true;
    bool visible = true;
    // False: mouse and touch events are dropped, the pointer is left to
    // whoever else feeds the input.
    bool pointerInput = true;
  };
  // The window with its context current, or null with `error` filled.
  static std::unique_ptr<Window> Open(const Config& config, Runtime& rt, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Feeds pending events to the runtime: pointer, screen size, focus and
  // minimise. False once the window was asked to close.
  bool PumpEvents();
  void Swap();
  int DrawableWidth() const;
  int DrawableHeight() const;

 private:
  explicit Window(Runtime& rt);
  void UpdateScreenSize();
  Vec2 ToScreen(float windowX, float windowY) const;

  Runtime* rt_;
  PointerRouter pointer_;
  bool pointerInput_ = true;
  PauseTracker pause_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
