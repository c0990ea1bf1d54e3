// Level 1 played by the bot from an empty data folder against a slow disk:
// every sync of the progress store (a VFS wrapping the default one, so each
// commit's fsync of the WAL waits) and of the land file (the file layer's
// sync function) takes 20 ms, as a phone's flash can. The game's own frame
// is timed (the bot's reading of the scene is not), from the level's first
// frame until five seconds after the win, when every save of the win has
// been made.
//
// Three runs: saves written in place on the frame thread (the browser's way,
// and how the game wrote before it had a disk writer), the same through the
// disk writer, and the writer against a fast disk for reference. Each prints
// the frames played, the syncs made (the quit's included: the same work on
// every run), the longest frame, the 99th percentile and how long the quit
// took (the writer finishes its queue then), and apart the longest of the
// frames that handed a save to the writer: on a busy machine a frame now and
// then loses the processor for a few ms whatever it does, and the frames
// that save are the ones a slow disk would hold. Target: longest frame
// through the writer <= 2 ms.

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "testing/ShippedContent.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr auto kSyncTime = std::chrono::milliseconds(20);
constexpr int kFramesAfterWin = 300;
constexpr double kTargetMs = 2.0;

std::atomic<bool> slowSyncs{false};
std::atomic<int> syncs{0};

void SlowDown() {
  syncs.fetch_add(1, std::memory_order_relaxed);
  if (slowSyncs.load(std::memory_order_relaxed)) std::this_thread::sleep_for(kSyncTime);
}

int SlowFsync(int fd) {
  SlowDown();
  return ::fsync(fd);
}

// The slow VFS: every file it opens is the default VFS's file, with xSync
// waiting first. The rest of the file's methods pass straight through.
struct SlowFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default VFS's file, right after this struct
};

sqlite3_vfs* realVfs = nullptr;

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<SlowFile*>(f)->real;
}

int SlowClose(sqlite3_file* f) {
  const int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
  f->pMethods = nullptr;
  return rc;
}
int SlowRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int SlowWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int SlowTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int SlowSync(sqlite3_file* f, int flags) {
  SlowDown();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int SlowFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int SlowLock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int SlowUnlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int SlowCheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int SlowFileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SlowSectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int SlowDeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int SlowShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int SlowShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void SlowShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int SlowShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int SlowFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int SlowUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

const sqlite3_io_methods kSlowMethods = {
    3,
    SlowClose,
    SlowRead,
    SlowWrite,
    SlowTruncate,
    SlowSync,
    SlowFileSize,
    SlowLock,
    SlowUnlock,
    SlowCheckReservedLock,
    SlowFileControl,
    SlowSectorSize,
    SlowDeviceCharacteristics,
    SlowShmMap,
    SlowShmLock,
    SlowShmBarrier,
    SlowShmUnmap,
    SlowFetch,
    SlowUnfetch,
};

int SlowOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* slow = reinterpret_cast<SlowFile*>(file);
  slow->real = reinterpret_cast<sqlite3_file*>(slow + 1);
  slow->base.pMethods = nullptr;
  const int rc = realVfs->xOpen(realVfs, name, slow->real, flags, outFlags);
  if (slow->real->pMethods) slow->base.pMethods = &kSlowMethods;
  (void)vfs;
  return rc;
}

sqlite3_vfs slowVfs;

void InstallSlowVfs() {
  realVfs = sqlite3_vfs_find(nullptr);
  slowVfs = *realVfs;
  slowVfs.zName = "slow-disk";
  slowVfs.szOsFile = static_cast<int>(sizeof(SlowFile)) + realVfs->szOsFile;
  slowVfs.xOpen = SlowOpen;
  sqlite3_vfs_register(&slowVfs, 1);  // the default from now on
  engine::AtomicFile::SetSyncFunction(&SlowFsync);
}

struct Run {
  const char* name;
  bool slow;
  bool writeInPlace;
};

struct Outcome {
  int frames = 0;
  int syncs = 0;
  double longestMs = 0;
  double longestSavingMs = 0;  // of the frames that made a save
  int savingFrames = 0;
  double p99Ms = 0;
  int over2Ms = 0;
  double quitMs = 0;  // the runtime's end: the writer drains then
  bool won = false;
};

Outcome Play(const Run& run) {
  slowSyncs = run.slow;
  engine::TempFolder data{"vorn-slowdisk-bench"};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> log{std::tmpfile(), &std::fclose};
  Outcome out;
  std::vector<double> frameMs;
  const int syncsBefore = syncs.load();
  Clock::time_point quit;
  {
    engine::testing::TestRuntime t;
    t->AddModule<engine::PhysicsWorld>();
    t->AddModule<engine::UiModule>();
    t->AddModule<engine::ParticleModule>();
    engine::DiskWriter& writer = t->AddModule<engine::Persistence>(data.Path()).Writer();
    writer.SetInline(run.writeInPlace);
    vorn::testing::InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    t->GetTime().simulatedClock = true;
    vorn::AutoplaySession session(1, log.get());
    int after = 0;
    while (!t->QuitRequested() && after < kFramesAfterWin) {
      session.BeforeFrame(t.rt());
      const bool counted = session.InLevel() || session.Done();
      const uint64_t posted = writer.Posted();
      const auto start = Clock::now();
      t->Step(kFrameTime);
      const auto end = Clock::now();
      if (counted) {
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (writer.Posted() != posted) {
          ++out.savingFrames;
          out.longestSavingMs = std::max(out.longestSavingMs, frameMs.back());
        }
      }
      if (session.Done()) ++after;
    }
    out.won = session.ExitCode() == 0;
    quit = Clock::now();
  }
  out.quitMs = std::chrono::duration<double, std::milli>(Clock::now() - quit).count();
  out.syncs = syncs.load() - syncsBefore;
  out.frames = static_cast<int>(frameMs.size());
  if (!frameMs.empty()) {
    std::sort(frameMs.begin(), frameMs.end());
    out.longestMs = frameMs.back();
    out.over2Ms = static_cast<int>(frameMs.end() -
                                   std::upper_bound(frameMs.begin(), frameMs.end(), kTargetMs));
    out.p99Ms = frameMs[frameMs.size() * 99 / 100];
  }
  return out;
}

}  // namespace

int main() {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  InstallSlowVfs();
  const Run runs[] = {
      {"20 ms syncs, saves written in place", true, true},
      {"20 ms syncs, disk writer", true, false},
      {"fast disk, disk writer", false, false},
  };
  bool ok = true;
  for (const Run& run : runs) {
    const Outcome o = Play(run);
    std::printf(
        "%s: %s, %d frames, %d syncs, quit %.0f ms\n"
        "  longest frame %.2f ms (%d over %.0f ms, 99th percentile %.2f ms); longest of the %d "
        "frames that saved %.2f ms\n",
        run.name, o.won ? "won" : "NOT WON", o.frames, o.syncs, o.quitMs, o.longestMs, o.over2Ms,
        kTargetMs, o.p99Ms, o.savingFrames, o.longestSavingMs);
    ok = ok && o.won;
  }
  std::printf("target: the longest frame through the disk writer on the slow disk <= 2 ms\n");
  return ok ? 0 : 1;
}
