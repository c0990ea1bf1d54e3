// Heap allocations in a frame of play: the bot plays the first five shipped
// levels headless, from an empty data folder, with the modules the app adds
// (the UI draw list filled as for a window), and every operator new and
// malloc made inside this binary is counted. For levels 3 and 5, from each
// level's 600th frame (its build, first layouts and pools grown) until it is
// won, it prints the allocations per frame of the game's own frame (the
// runtime's step) and of the bot's reading of the scene apart, and the canvas
// layouts per frame. Target: 0 allocations in the game's frame. The run fails when
// the game's frame allocates.

#include <execinfo.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "engine/draw/UiDrawList.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "testing/ShippedContent.h"

// --- counting --------------------------------------------------------------------

namespace {

std::atomic<uint64_t> gAllocations{0};
// With VORN_ALLOC_TRACE=n, the call stacks of the first n allocations made in
// counted game frames go to stderr (for addr2line), to find what allocates.
std::atomic<int> gTraceLeft{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;

[[maybe_unused]] void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
  if (gTraceLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  tInTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, 2);
  std::fputs("--\n", stderr);
  tInTrace = false;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc: this build counts nothing.
constexpr bool kCounting = false;
#else
constexpr bool kCounting = true;

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n) {
  Count();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  Count();
  return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
  Count();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
  Count();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  Count();
  *out = __libc_memalign(alignment, n);
  return *out ? 0 : ENOMEM;
}
}

// operator new goes straight to the C library: one count per allocation.
// Freeing with free() is right here, the compiler cannot tell.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  Count();
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  return operator new(n);
}
void* operator new(size_t n, std::align_val_t a) {
  Count();
  if (void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
#endif

// --- the run ---------------------------------------------------------------------

namespace {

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
  const char* trace = std::getenv("VORN_ALLOC_TRACE");
  gTraceLeft = trace ? std::atoi(trace) : 0;
  while (!t->QuitRequested() && !session.Done()) {
    const uint64_t a0 = gAllocations.load(std::memory_order_relaxed);
    session.BeforeFrame(t.rt());
    const uint64_t a1 = gAllocations.load(std::memory_order_relaxed);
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
    gTracing = counted;
    t->Step(kFrameTime);
    gTracing = false;
    const uint64_t a2 = gAllocations.load(std::memory_order_relaxed);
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
  if (!kCounting) {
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
