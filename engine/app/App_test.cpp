/*
 * Tests the application loop and the helpers around it: pause tracking, frame pacing and reading
 * the process's memory. The headless tests watch the frame count and simulated time while
 * beforeFrame counts calls or asks to quit, so they need no display. The screenshot test opens a
 * real window and is skipped when no display is named.
 */
#include "engine/app/App.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/FramePacer.h"
#include "engine/app/PauseTracker.h"
#include "engine/app/ProcessMemory.h"
#include "engine/render/Renderer.h"
#include "engine/testing/GlDriver.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

class PauseLog : public Component {
  ENGINE_COMPONENT(PauseLog)
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST(App, HeadlessRunsTheFramesOnASimulatedClockWithoutWindowOrRenderer) {
  testing::TestRuntime t;
  // Set to the opposite of what a headless run needs, so the check below proves that Run turns it
  // on.
  t->GetTime().simulatedClock = false;
  t->GetTime().targetFrameRate = 30;
  int before = 0;
  AppConfig config;
  config.headless = true;
  config.frames = 12;
  config.beforeFrame = [&](Runtime&) { ++before; };
  EXPECT_EQ(App::Run(t.rt(), config), App::kExitOk);
  EXPECT_EQ(t->GetTime().frameCount, 12);
  EXPECT_EQ(before, 12);
  EXPECT_TRUE(t->GetTime().simulatedClock);
  // 12 steps of 1/30 s make 0.4 s, however long the test really took.
  EXPECT_NEAR(t->GetTime().realtimeSinceStartup, 12.0 / 30, 1e-4);
  EXPECT_EQ(t->GetModule<Renderer>(), nullptr);
  // Given 0, SDL returns the mask of all initialised subsystems, so 0u means none was started.
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST(App, HeadlessStopsWhenTheGameQuits) {
  testing::TestRuntime t;
  AppConfig config;
  config.headless = true;
  config.beforeFrame = [](Runtime& rt) {
    // Requested just before the sixth step; that step still runs, so the count ends at 6.
    if (rt.GetTime().frameCount == 5) rt.Quit();
  };
  App::Run(t.rt(), config);
  EXPECT_EQ(t->GetTime().frameCount, 6);
}

TEST(App, AFixedFrameTimeOverridesTheTargetRateAndAnUnboundedRunEndsOnQuit) {
  testing::TestRuntime t;
  t->GetTime().targetFrameRate = 30;
  AppConfig config;
  config.headless = true;
  config.headlessDefaultFrames = -1;
  // Half the 1/30 s that the target rate would give, so the elapsed time tells which of the two
  // was used: 1001 / 60 is about 16.7 s.
  config.fixedFrameTime = 1.0f / 60;
  config.beforeFrame = [](Runtime& rt) {
    if (rt.GetTime().frameCount == 1000) rt.Quit();
  };
  App::Run(t.rt(), config);
  EXPECT_EQ(t->GetTime().frameCount, 1001);
  EXPECT_NEAR(t->GetTime().realtimeSinceStartup, 1001.0 / 60, 1e-3);
}

// One long run takes a picture after each listed frame, in frame order
// whatever the order given, and ends after the last.
TEST(AppScreenshot, ListedFramesEachWriteANumberedPictureAndTheRunEndsAfterTheLast) {
  if (!App::DisplayAvailable())
    GTEST_SKIP() << "no display; tools/test.sh runs this test under Xvfb";
  const auto dir = std::filesystem::temp_directory_path() / "vorn_app_shots_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  testing::TestRuntime t;
  AppConfig config;
  config.width = 64;
  config.height = 96;
  config.frames = 1;  // the list's last frame wins
  config.fixedFrameTime = 1.0f / 60.0f;
  config.screenshot = (dir / "shot.png").string();
  // Out of order and with a repeat: pictures are due after frames 2 and 5, and the run must end at
  // 5.
  config.screenshotFrames = {5, 2, 5};
  bool pinned = false;
  config.beforeFrame = [&](Runtime&) {
    if (!pinned) testing::PinGlDriver();
    pinned = true;
  };
  EXPECT_EQ(App::Run(t.rt(), config), App::kExitOk);
  EXPECT_EQ(t->GetTime().frameCount, 5);
  EXPECT_TRUE(std::filesystem::exists(dir / "shot_2.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "shot_5.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
  std::filesystem::remove_all(dir);
}

TEST(ProcessMemory, ResidentSizeIsReadOnLinux) {
#if defined(__linux__)
  const size_t bytes = ResidentMemoryBytes();
  // A plausible range, 1 MiB to 1 TiB, since the exact size varies between runs.
  EXPECT_GT(bytes, 1u << 20);
  EXPECT_LT(bytes, size_t{1} << 40);
#else
  EXPECT_EQ(ResidentMemoryBytes(), 0u);
#endif
}

TEST(PauseTracker, FocusAndMinimiseTogetherPauseOnceAndResumeOnce) {
  testing::TestRuntime t;
  PauseLog& log = t->CreateObject("Listener").AddComponent<PauseLog>();
  PauseTracker p;
  // Nothing has changed yet, so this must not reach the listener.
  p.Apply(t.rt());
  p.SetFocused(false);
  p.Apply(t.rt());
  p.SetMinimised(true);
  p.Apply(t.rt());
  p.SetMinimised(false);  // restored but not yet focused: still paused
  p.Apply(t.rt());
  p.SetFocused(true);
  p.Apply(t.rt());
  p.Apply(t.rt());
  EXPECT_EQ(log.calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(t->ApplicationPaused());
}

TEST(FramePacer, FramesAreSpacedByTheTargetRateAndAStallRestartsTheSchedule) {
  struct Case {
    int rate;
    double period;
  };
  // A rate of -1 is expected to pace at 60 frames per second.
  for (Case c : {Case{30, 1.0 / 30}, Case{-1, 1.0 / 60}, Case{120, 1.0 / 120}}) {
    SCOPED_TRACE(c.rate);
    FramePacer p;
    EXPECT_EQ(p.WaitTime(10.0, c.rate), 0);
    // The frame took a quarter of its slot: wait out the rest.
    EXPECT_NEAR(p.WaitTime(10.0 + c.period / 4, c.rate), c.period * 3 / 4, 1e-9);
    // A little late: no wait, and the schedule keeps its beat.
    EXPECT_EQ(p.WaitTime(10.0 + c.period * 2.5, c.rate), 0);
    // The late call kept the old beat, so the next frame is due at 10 s plus three periods, a
    // quarter period after this call.
    EXPECT_NEAR(p.WaitTime(10.0 + c.period * 2.75, c.rate), c.period / 4, 1e-9);
    // A long stall: start over instead of rushing to catch up.
    EXPECT_EQ(p.WaitTime(100.0, c.rate), 0);
    EXPECT_NEAR(p.WaitTime(100.0, c.rate), c.period, 1e-9);
  }
}

}  // namespace
}  // namespace engine
