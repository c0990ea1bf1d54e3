/*
 * Opens the SDL window with its GL context and drains SDL's event queue into the runtime. Open
 * builds the object in stages and hands it out only when every stage worked. PumpEvents then sends
 * pointer positions through ToScreen to the router, back presses and sizes straight to the input,
 * and focus or minimise changes to the pause tracker, which is applied once the queue is empty.
 * Window coordinates have y down and may be coarser than drawable pixels, while the input works in
 * drawable pixels with y up.
 */
#include "engine/app/Window.h"

// The desktop window; the browser build uses engine/app/BrowserWindow.cpp.
#ifndef __EMSCRIPTEN__

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {

bool IsPointerEvent(Uint32 type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
    default:
      return false;
  }
}

}  // namespace

Window::Window(Runtime& rt) : rt_(&rt), pointer_(rt.GetInput()) {}

std::unique_ptr<Window> Window::Open(const Config& config, Runtime& rt, std::string& error) {
  // Touch and mouse are routed separately; no synthesised duplicates.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // With no display server behind the environment's display, SDL falls back
  // to a driver that shows nothing: a window nobody can see is no window.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Only a window meant to be seen is refused here; a hidden one may run on these drivers. The
  // message copies the driver name before the video system that supplied it is shut down.
  if (config.visible && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
    error = "no display server answered (video driver '" + std::string(driver) + "')";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window(rt));
  w->pointerInput_ = config.pointerInput;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both calls.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!config.visible) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  // From here on a failure just returns: destroying w releases whatever was already made and shuts
  // the video system down. The error text is taken first, before that cleanup runs.
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  // Vertical sync where the platform offers it; the frame pacer caps the rest.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  w->UpdateScreenSize();
  return w;
}

// Also runs for a window that Open gave up on, hence the null checks. The context goes before the
// window it draws to.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Quit();
}

int Window::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::UpdateScreenSize() {
  rt_->GetInput().SetScreenSize(DrawableWidth(), DrawableHeight());
}

// The scale is drawable size over window size, and y is flipped before scaling. With a 540x960
// window on a 1080x1920 drawable, a click at (100, 60) gives (200, 1800). The max calls keep a
// window of zero size from dividing by zero.
Vec2 Window::ToScreen(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = static_cast<float>(DrawableWidth()) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(DrawableHeight()) / static_cast<float>(std::max(wh, 1));
  return {x * sx, (static_cast<float>(wh) - y) * sy};
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

bool Window::PumpEvents() {
  pointer_.BeginEvents();
  // Local to this call: a close request is reported only by the call that drained it, so the
  // caller must act on that result.
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Drops pointer events alone; close, resize, focus and back key still work.
    if (!pointerInput_ && IsPointerEvent(e.type)) continue;
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            pause_.SetFocused(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            pause_.SetFocused(true);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            pause_.SetMinimised(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            pause_.SetMinimised(false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        // Escape on a keyboard, the back key on a phone.
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
          // Key repeats are filtered out, so holding the key counts as one press.
          rt_->GetInput().PressBack();
        }
        break;
      // A phone app leaving the screen shares the minimised flag, so it pauses the same way.
      case SDL_APP_WILLENTERBACKGROUND:
        pause_.SetMinimised(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause_.SetMinimised(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events made up from touches are skipped, since the finger cases below already
        // carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer_.MouseButton(
            e.type == SDL_MOUSEBUTTONDOWN,
            ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer_.MouseMove(
            ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      // Fractions scale by the drawable size directly, without ToScreen: (0.25, 0.1) on 1080x1920
      // gives (270, 1728).
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are 0..1 across the window, y down.
        const Vec2 p(e.tfinger.x * static_cast<float>(DrawableWidth()),
                     (1.0f - e.tfinger.y) * static_cast<float>(DrawableHeight()));
        const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) pointer_.FingerDown(id, p);
        if (e.type == SDL_FINGERMOTION) pointer_.FingerMove(id, p);
        if (e.type == SDL_FINGERUP) pointer_.FingerUp(id, p);
        break;
      }
      default:
        break;
    }
  }
  // Applied after the whole batch, so focus lost and regained within it leaves the runtime
  // unpaused and unnotified.
  pause_.Apply(*rt_);
  return open;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
