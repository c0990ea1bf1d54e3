// What the sun's shadows and multisampling cost a drawn frame, in one run:
// the bot plays shipped level 3 in a 720x1280 window and, once the level is
// under way, frames are drawn in rotating blocks with shadows and 4x
// multisampling both on, each alone and both off, so every side sees the
// same stretch of play. For each side it prints, per frame (the game's step, drawing and the
// buffer swap), the main thread's CPU time, the whole process's CPU time
// (a software GL draws on threads of its own) and the wall time.
// Target: the main thread's time with both on within 1.5x of both off.
//
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" render_bench

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "core/SaveDataManager.h"
#include "engine/app/App.h"
#include "engine/app/Window.h"
#include "engine/draw/UiDrawList.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "testing/ShippedContent.h"

namespace {

constexpr int kLevel = 3;
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kWarmFrames = 120;  // after the level starts
constexpr int kBlockFrames = 40;
constexpr int kBlocks = 6;  // per side
constexpr int kSides = 4;

double Seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Side {
  const char* name;
  bool shadows;
  int samples;
  std::vector<double> thread, process, wall;
};

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v)
    sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  if (!engine::App::DisplayAvailable()) {
    std::fprintf(stderr, "render_bench: no display; run it under xvfb-run\n");
    return 1;
  }
  engine::TempFolder data{"vorn-render-bench"};
  {
    engine::KeyValueStore store;
    store.Open(data.Path());
    store.SetInt(vorn::SaveDataManager::kCurrentLevelKey, kLevel);
  }
  engine::testing::TestRuntime t;
  std::string error;
  engine::Window::Config config{kWidth, kHeight, "vorn render bench", false, false, false};
  std::unique_ptr<engine::Window> window = engine::Window::Open(config, t.rt(), error);
  if (!window) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  t->AddModule<engine::PhysicsWorld>();
  t->AddModule<engine::UiDrawListModule>();
  t->AddModule<engine::RenderSettings>();
  t->AddModule<engine::UiModule>();
  t->AddModule<engine::ParticleModule>();
  t->AddModule<engine::Persistence>(data.Path());
  vorn::testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  engine::Renderer& renderer = t->AddModule<engine::Renderer>();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> log{std::tmpfile(), &std::fclose};
  vorn::AutoplaySession session(1, log.get());

  auto frame = [&] {
    session.BeforeFrame(t.rt());
    window->PumpEvents();
    t.Frame();
    window->Swap();
  };
  int warm = 0;
  for (int i = 0; i < 20000 && warm < kWarmFrames && !session.Done(); ++i) {
    frame();
    if (session.InLevel()) ++warm;
  }
  if (warm < kWarmFrames || session.Level() != kLevel) {
    std::fprintf(stderr, "render_bench: level %d did not start (at level %d)\n", kLevel,
                 session.Level());
    renderer.Shutdown();
    return 1;
  }

  // Both on and both off are the figures that matter; the two halves show
  // where a difference comes from.
  Side sides[kSides] = {{"shadows + 4x MSAA", true, 4, {}, {}, {}},
                        {"shadows only", true, 1, {}, {}, {}},
                        {"4x MSAA only", false, 4, {}, {}, {}},
                        {"both off", false, 1, {}, {}, {}}};
  int samples = 0;
  bool shadows = false;
  for (int block = 0; block < kSides * kBlocks && !session.Done(); ++block) {
    Side& side = sides[block % kSides];
    const bool on = block % kSides == 0;
    renderer.SetShadows(side.shadows);
    renderer.SetMsaaSamples(side.samples);
    frame();  // settles the targets; not counted
    for (int i = 0; i < kBlockFrames; ++i) {
      const double th = Seconds(CLOCK_THREAD_CPUTIME_ID), pr = Seconds(CLOCK_PROCESS_CPUTIME_ID),
                   wa = Seconds(CLOCK_MONOTONIC);
      frame();
      side.thread.push_back(Seconds(CLOCK_THREAD_CPUTIME_ID) - th);
      side.process.push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - pr);
      side.wall.push_back(Seconds(CLOCK_MONOTONIC) - wa);
    }
    if (on) {
      samples = renderer.MsaaSamples();
      shadows = renderer.ShadowsDrawn();
    }
  }
  renderer.Shutdown();

  std::printf("render_bench: level %d at %dx%d, %d frames a side in %d blocks\n", kLevel, kWidth,
              kHeight, kBlockFrames * kBlocks, kBlocks);
  std::printf("  with both on the renderer drew shadows: %s, samples per pixel: %d\n",
              shadows ? "yes" : "no", samples);
  for (const Side& s : sides) {
    std::printf(
        "  %-18s main thread %.2f ms/frame (median %.2f), process CPU %.2f ms/frame, wall %.2f "
        "ms/frame\n",
        s.name, Mean(s.thread) * 1e3, Median(s.thread) * 1e3, Mean(s.process) * 1e3,
        Mean(s.wall) * 1e3);
  }
  const Side& on = sides[0];
  const Side& off = sides[kSides - 1];
  const double ratio = Mean(on.thread) / std::max(Mean(off.thread), 1e-9);
  std::printf("  main thread on / off: %.2fx (target <= 1.5x); process CPU on / off: %.2fx\n",
              ratio, Mean(on.process) / std::max(Mean(off.process), 1e-9));
  return 0;
}
