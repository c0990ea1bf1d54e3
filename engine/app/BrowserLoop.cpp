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
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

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
  // What the last read-only hook returned to the page, which copies it at once.
  std::string reply;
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

// The active object at a path of names from a root, "Game/UI/GameScreen/TopBar/Wood".
Object* FindByPath(const Runtime& rt, std::string_view path) {
  size_t slash = path.find('/');
  Object* o = rt.FindByName(path.substr(0, slash));
  while (o && slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    Object* child = nullptr;
    for (const auto& c : o->Children()) {
      if (!child && c->ActiveInHierarchy() && c->Name() == name) child = c.get();
    }
    o = child;
  }
  return o;
}

std::string PathOf(const Object& o) {
  return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name();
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
  // Frames at the display's rate. This call does not return: it unwinds to
  // the page's event loop, and the stack it unwinds may be given back (the
  // exception-handling glue restores the stack pointer), so the runtime and
  // everything the frames use must live on the heap.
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

// The page is going away (pagehide): the game pauses and stores its progress
// now, while the page can still keep it.
EMSCRIPTEN_KEEPALIVE void vorn_page_hide() {
  const auto& loop = engine::Loop();
  if (loop) loop->window->SetHidden(true);
}

// The phone's back key or gesture, as the page hears it (popstate): the
// game's back key.
EMSCRIPTEN_KEEPALIVE void vorn_back() {
  const auto& loop = engine::Loop();
  if (loop) loop->window->PressBack();
}

// Whether the game's time stands still on the pause screen (1) or runs (0):
// read-only, for the browser test.
EMSCRIPTEN_KEEPALIVE int vorn_game_paused() {
  const auto& loop = engine::Loop();
  return loop && loop->rt->GetTime().paused ? 1 : 0;
}

// Where a tagged object is, one axis at a time (NaN when no active object
// has the tag): read-only, for the browser test to see the game respond.
EMSCRIPTEN_KEEPALIVE double vorn_tagged_position(const char* tag, int axis) {
  const auto& loop = engine::Loop();
  engine::Object* object = loop && tag ? loop->rt->FindWithTag(tag) : nullptr;
  if (!object || axis < 0 || axis > 2) return std::numeric_limits<double>::quiet_NaN();
  return object->GetTransform().Position()[axis];
}

// The text of the label at a path ("" when there is none), as the player
// reads it on the screen: read-only, for the browser test.
EMSCRIPTEN_KEEPALIVE const char* vorn_ui_text(const char* path) {
  auto& loop = engine::Loop();
  if (!loop || !path) return "";
  engine::Object* o = engine::FindByPath(*loop->rt, path);
  const auto* label = o ? o->GetComponent<engine::UiLabel>() : nullptr;
  loop->reply = label && label->IsActiveAndEnabled() ? label->text : "";
  return loop->reply.c_str();
}

// Every drawn element of the screen canvases under a path, as lines
// "path x y width height" in CSS pixels from the canvas's top-left corner:
// read-only, for the browser test to see that nothing leaves the screen.
EMSCRIPTEN_KEEPALIVE const char* vorn_ui_rects(const char* under) {
  auto& loop = engine::Loop();
  if (!loop) return "";
  const std::string prefix = under ? under : "";
  loop->reply.clear();
  const engine::Vec2 toCss = loop->window->CssPerPixel();
  const float height = static_cast<float>(loop->rt->GetInput().ScreenHeight());
  loop->rt->ForEachOfType<engine::UiGraphic>([&](engine::UiGraphic& g) {
    const auto* rect = g.GetObject().GetComponent<engine::UiRect>();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!g.IsActiveAndEnabled() || !rect->IsLaidOut() || !canvas ||
        canvas->renderMode != engine::Canvas::RenderMode::ScreenSpace) {
      return;
    }
    const std::string path = engine::PathOf(g.GetObject());
    if (path.compare(0, prefix.size(), prefix) != 0) return;
    const engine::ScreenRect r = rect->Rect();
    loop->reply += path + " " + std::to_string(r.x * toCss.x) + " " +
                   std::to_string((height - r.y - r.height) * toCss.y) + " " +
                   std::to_string(r.width * toCss.x) + " " + std::to_string(r.height * toCss.y) +
                   "\n";
  });
  return loop->reply.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
