#include "engine/app/App.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/app/FramePacer.h"
#include "engine/app/Window.h"
#include "engine/draw/UiDrawList.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

// Only differences between two calls matter; a steady clock keeps a change of the system time from
// making a frame's delta negative or huge.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The browser build has its own (engine/app/BrowserLoop.cpp).
bool App::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}
#endif

int App::Run(Runtime& rt, const AppConfig& config) {
  return config.headless ? RunHeadless(rt, config) : RunWindowed(rt, config);
}

int App::RunHeadless(Runtime& rt, const AppConfig& config) {
  if (!config.screenshot.empty()) {
    Log::Warning("App: a screenshot needs a window; none is taken headless");
  }
  rt.GetTime().simulatedClock = true;
  // Nothing draws: the UI and particles need not fill a draw list.
  if (auto* drawList = rt.GetModule<UiDrawListModule>()) drawList->drawn = false;
  const int frames = config.frames < 0 ? config.headlessDefaultFrames : config.frames;
  for (int i = 0; (frames < 0 || i < frames) && !rt.QuitRequested(); ++i) {
    const int rate = rt.GetTime().targetFrameRate;
    if (config.beforeFrame) config.beforeFrame(rt);
    rt.Step(config.fixedFrameTime > 0
                ? config.fixedFrameTime
                : 1.0f / static_cast<float>(rate > 0 ? rate : FramePacer::kDefaultFrameRate));
  }
  return kExitOk;
}

#ifndef __EMSCRIPTEN__
namespace {

struct Shot {
  int frame;
  std::string path;
};

// The pictures a windowed run takes, in frame order; empty without a file.
std::vector<Shot> PlanShots(const AppConfig& config) {
  if (config.screenshot.empty()) return {};
  if (config.screenshotFrames.empty()) {
    return {
        {config.frames > 0 ? config.frames : config.screenshotDefaultFrames, config.screenshot}};
  }
  std::vector<int> frames = config.screenshotFrames;
  std::sort(frames.begin(), frames.end());
  // RunWindowed waits for one next shot by equality, so the list must rise without repeats; unique
  // drops only neighbours, hence the sort. {5, 2, 5} becomes {2, 5}.
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  const std::filesystem::path file(config.screenshot);
  std::vector<Shot> shots;
  for (int frame : frames) {
    std::filesystem::path numbered = file;
    numbered.replace_filename(file.stem().string() + "_" + std::to_string(frame) +
                              file.extension().string());
    shots.push_back({frame, numbered.string()});
  }
  return shots;
}

}  // namespace

int App::RunWindowed(Runtime& rt, const AppConfig& config) {
  std::string error;
  Window::Config windowConfig{config.width, config.height, config.title};
  windowConfig.pointerInput = !config.ignoreWindowPointer;
  std::unique_ptr<Window> window = Window::Open(windowConfig, rt, error);
  if (!window) {
    Log::Error("App: " + error);
    return kExitNoWindow;
  }
  const bool fixedStep = config.fixedFrameTime > 0;
  rt.GetTime().simulatedClock = fixedStep;
  const bool wantShot = !config.screenshot.empty();
  Renderer::Options renderOptions{config.contentRoot};
  renderOptions.drawEveryPausedFrame = wantShot;
  Renderer& renderer = rt.AddModule<Renderer>(renderOptions);

  const std::vector<Shot> shots = PlanShots(config);
  const int frameLimit = wantShot ? shots.back().frame : config.frames;
  size_t nextShot = 0;
  int exitCode = kExitOk;
  FramePacer pacer;
  double last = Now();
  for (int frame = 0; frameLimit < 0 || frame < frameLimit;) {
    if (rt.QuitRequested() || !window->PumpEvents()) break;
    // A picture run is scripted: it must reach its frames whatever the
    // desktop does with focus (a window opening beside it takes it away).
    if (!wantShot && rt.ApplicationPaused()) {
      // Asleep until the window comes back; no time passes for the game.
      SDL_WaitEventTimeout(nullptr, 100);
      last = Now();
      continue;
    }
    const double wait = pacer.WaitTime(Now(), rt.GetTime().targetFrameRate);
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    const double now = Now();
    const float delta = fixedStep ? config.fixedFrameTime : static_cast<float>(now - last);
    last = now;
    if (config.beforeFrame) config.beforeFrame(rt);
    rt.Step(delta);
    ++frame;
    if (nextShot < shots.size() && frame == shots[nextShot].frame) {
      if (!renderer.SaveScreenshot(shots[nextShot].path)) exitCode = kExitScreenshotFailed;
      ++nextShot;
    }
    if (renderer.DrewLastFrame()) {
      window->Swap();
    } else if (!fixedStep) {
      // Paused and unchanged: nothing to show until an event comes.
      SDL_WaitEventTimeout(nullptr, 100);
    }
  }
  // GPU objects go while their context still exists.
  renderer.Shutdown();
  return exitCode;
}
#endif

}  // namespace engine
