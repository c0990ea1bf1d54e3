// The application loop in the browser: the page owns the loop, so each frame
// is one call from requestAnimationFrame. The desktop loop is in App.cpp.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/BrowserWindow.h"
#include "engine/log/Log.h"
#include "engine/persist/Persistence.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// What the frames need. It outlives App::Run: the page keeps calling frames
// after the call that started them has given its stack back.
struct BrowserLoop {
  Runtime* rt = nullptr;
  Renderer* renderer = nullptr;
  std::unique_ptr<BrowserWindow> window;
  AppConfig config;
  double lastMs = 0;
  int frame = 0;
};

std::unique_ptr<BrowserLoop>& Loop() {
  static std::unique_ptr<BrowserLoop> loop;
  return loop;
}

// The longest frame the game hears of: a tab that was throttled or a slow
// first frame must not look like seconds of play.
constexpr double kMaxFrameMs = 1000.0 / 3.0;

void Frame(void* arg) {
  BrowserLoop& s = *static_cast<BrowserLoop*>(arg);
  s.window->PumpEvents();
  const double nowMs = emscripten_get_now();
  if (s.rt->QuitRequested() || (s.config.frames >= 0 && s.frame >= s.config.frames)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (s.rt->ApplicationPaused()) {
    // No time passes for the game while the page is hidden.
    s.lastMs = nowMs;
    return;
  }
  const double deltaMs = std::min(nowMs - s.lastMs, kMaxFrameMs);
  s.lastMs = nowMs;
  if (s.config.beforeFrame) s.config.beforeFrame(*s.rt);
  s.rt->Step(static_cast<float>(deltaMs / 1000.0));
  ++s.frame;
}

}  // namespace

bool App::DisplayAvailable() {
  return true;
}

int App::RunWindowed(Runtime& rt, const AppConfig& config) {
  if (!config.screenshot.empty()) {
    Log::Warning("App: the browser build takes no screenshots; the page can");
  }
  auto loop = std::make_unique<BrowserLoop>();
  std::string error;
  loop->window = BrowserWindow::Open(rt, error);
  if (!loop->window) {
    Log::Error("App: " + error);
    return kExitNoWindow;
  }
  rt.GetTime().simulatedClock = false;
  loop->rt = &rt;
  loop->renderer = &rt.AddModule<Renderer>(Renderer::Options{config.contentRoot});
  loop->config = config;
  loop->lastMs = emscripten_get_now();
  Loop() = std::move(loop);
  // Frames at the display's rate; this call does not return, and the caller's
  // stack (which holds the runtime) stays as it is.
  emscripten_set_main_loop_arg(Frame, Loop().get(), 0, EM_TRUE);
  return kExitOk;
}

}  // namespace engine

// Saved values for the page (support tools and the browser test): the same
// store the game uses, through the same durable writes.
extern "C" {

EMSCRIPTEN_KEEPALIVE int vorn_store_get(const char* key, int fallback) {
  const auto& loop = engine::Loop();
  if (!loop || !key) return fallback;
  return engine::Persistence::Of(*loop->rt).Store().GetInt(key, fallback);
}

EMSCRIPTEN_KEEPALIVE void vorn_store_set(const char* key, int value) {
  const auto& loop = engine::Loop();
  if (!loop || !key) return;
  engine::Persistence::Of(*loop->rt).Store().SetInt(key, value);
}

// Where a tagged object is, one axis at a time (NaN when no active object
// has the tag): read-only, for the browser test to see the game respond.
EMSCRIPTEN_KEEPALIVE double vorn_tagged_position(const char* tag, int axis) {
  const auto& loop = engine::Loop();
  engine::Object* object = loop && tag ? loop->rt->FindWithTag(tag) : nullptr;
  if (!object || axis < 0 || axis > 2) return std::numeric_limits<double>::quiet_NaN();
  return object->GetTransform().Position()[axis];
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
