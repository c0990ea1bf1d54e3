// Heap allocations in a frame of play: the bot plays the first five shipped
// levels headless, from an empty data folder, with the modules the app adds
// (the UI draw list filled as for a window), and every operator new and
// malloc made inside this binary is counted. For levels 3 and 5, from each
// level's 600th frame (its build, first layouts and pools grown) until it is
// won, it prints the allocations per frame of the game's own frame (the
// runtime's step) and of the bot's reading of the scene apart, and the canvas
// layouts per frame. Target: 0 allocations in the game's frame. The run fails when
// the game's frame allocates.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "engine/draw/UiDrawList.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/TestRuntime.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "engine/ui/UiModule.h"
#include "testing/ShippedContent.h"

// --- the run ---------------------------------------------------------------------

namespace {

uint64_t Allocations() {
  return engine::testing::ProcessAllocations().Total();
}

constexpr int kLevels = 5;
constexpr int kReportedLevels[] = {3, 5};
constexpr int kWarmUpFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

struct LevelCounts {
  int level = 0;
  int64_t frames = 0;  // counted frames, after the warm-up
  uint64_t game = 0, bot = 0;
  int64_t layouts = 0, moved = 0;
  int64_t allocating = 0;   // frames whose game part allocated at all
  int64_t worstFrame = -1;  // frames since the level started
  uint64_t worst = 0;
};

bool Reported(int level) {
  for (int l : kReportedLevels) {
    if (l == level) return true;
  }
  return false;
}

std::vector<LevelCounts> Play() {
  engine::TempFolder data{"vorn-alloc-bench"};
  engine::testing::TestRuntime t;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> log{std::tmpfile(), &std::fclose};
  // As the app adds them, in frame order.
  t->AddModule<engine::PhysicsWorld>();
  t->AddModule<engine::UiDrawListModule>();
  t->AddModule<engine::RenderSettings>();
  auto& ui = t->AddModule<engine::UiModule>();
  t->AddModule<engine::ParticleModule>();
  t->AddModule<engine::Persistence>(data.Path());
  vorn::testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  t->GetTime().simulatedClock = true;
  vorn::AutoplaySession session(kLevels, log.get());

  std::vector<LevelCounts> levels;
  int lastLevel = -1;
  int wonBefore = 0;  // levels won when this one started
  int64_t frame = 0;
  // With VORN_ALLOC_TRACE=n, the call stacks of the first n allocations made
  // in counted game frames go to stderr (for addr2line), to find what allocates.
  const char* trace = std::getenv("VORN_ALLOC_TRACE");
  engine::testing::TraceAllocations(trace ? std::atoi(trace) : 0);
  while (!t->QuitRequested() && !session.Done()) {
    const uint64_t a0 = Allocations();
    session.BeforeFrame(t.rt());
    const uint64_t a1 = Allocations();
    if (session.InLevel() && session.Level() != lastLevel) {
      lastLevel = session.Level();
      wonBefore = session.LevelsWon();
      frame = 0;
      if (Reported(lastLevel)) levels.push_back({lastLevel});
    }
    ++frame;
    // Play only: from the warm-up's end until the level is won (the frames
    // after it save and build the next level).
    const bool counted = !levels.empty() && levels.back().level == lastLevel && session.InLevel() &&
                         session.LevelsWon() == wonBefore && frame > kWarmUpFrames;
    const int64_t layoutsBefore = ui.CanvasLayouts(), movedBefore = ui.MovedLayouts();
    engine::testing::SetTracing(counted);
    t->Step(kFrameTime);
    engine::testing::SetTracing(false);
    const uint64_t a2 = Allocations();
    if (!counted) continue;
    LevelCounts& l = levels.back();
    ++l.frames;
    l.bot += a1 - a0;
    l.game += a2 - a1;
    l.allocating += a2 > a1 ? 1 : 0;
    l.layouts += ui.CanvasLayouts() - layoutsBefore;
    l.moved += ui.MovedLayouts() - movedBefore;
    if (a2 - a1 > l.worst) {
      l.worst = a2 - a1;
      l.worstFrame = frame;
    }
  }
  return levels;
}

}  // namespace

int main() {
  if (!engine::testing::CountsCAllocations()) {
    std::printf(
        "alloc_bench: allocations are counted only in a build without the address "
        "sanitizer\n");
    return 0;
  }
  const std::vector<LevelCounts> levels = Play();
  bool clean = !levels.empty();
  for (const LevelCounts& l : levels) {
    const double frames = static_cast<double>(std::max<int64_t>(l.frames, 1));
    std::printf(
        "level %d: %lld frames after the first %d: game frame %.2f allocations per frame "
        "(%llu in all, made in %lld frames, at most %llu in frame %lld; target 0), bot %.2f "
        "per frame; %.3f whole canvas layouts and %.3f moved elements laid out per frame\n",
        l.level, static_cast<long long>(l.frames), kWarmUpFrames,
        static_cast<double>(l.game) / frames, static_cast<unsigned long long>(l.game),
        static_cast<long long>(l.allocating), static_cast<unsigned long long>(l.worst),
        static_cast<long long>(l.worstFrame), static_cast<double>(l.bot) / frames,
        static_cast<double>(l.layouts) / frames, static_cast<double>(l.moved) / frames);
    if (l.game > 0 || l.frames == 0) clean = false;
  }
  if (levels.size() != std::size(kReportedLevels))
    std::printf("alloc_bench: a level was not played\n");
  return clean && levels.size() == std::size(kReportedLevels) ? 0 : 1;
}
