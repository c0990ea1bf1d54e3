// Routine waits and ownership: frames, scaled and real seconds, stopping.

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

using testing::TestRuntime;

// Starts small coroutines on a bare component, steps a test runtime frame by frame, and checks
// when they resumed and when their frames were destroyed. Timing tests share a trace that pairs a
// label with the frame count of each resume, so a wait is checked by the exact frame it ended in.
// Lifetime tests instead use a routine that never returns, whose local sets a flag on destruction.
// Creating a routine runs none of its body; StartRoutine runs it up to its first unfinished wait,
// so results can appear before a frame is stepped.
class Host : public Component {
  ENGINE_COMPONENT(Host)
};

// The two vectors grow together: entry i of frames is the frame in which entry i of lines was
// marked.
struct Trace {
  std::vector<std::string> lines;
  std::vector<int64_t> frames;
  void Mark(Runtime& rt, std::string what) {
    lines.push_back(std::move(what));
    frames.push_back(rt.GetTime().frameCount);
  }
};

// Marks n ticks, one per frame from the starting frame, then "end" one frame after the last tick.
// With n = 2 started in frame 0 that gives ticks in 0 and 1 and the end in 2.
Routine CountFrames(Runtime& rt, Trace& trace, int n) {
  for (int i = 0; i < n; ++i) {
    trace.Mark(rt, "tick");
    co_await WaitFrame{};
  }
  trace.Mark(rt, "end");
}

Routine SleepGame(Runtime& rt, Trace& trace, float s) {
  co_await WaitSeconds{s};
  trace.Mark(rt, "woke");
}

Routine SleepReal(Runtime& rt, Trace& trace, float s) {
  co_await WaitRealSeconds{s};
  trace.Mark(rt, "woke");
}

// The flag is written when the coroutine frame dies, so the pointed-to bool must outlive the
// routine.
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

// Counts before each wait, so the run made by StartRoutine is included: after two stepped frames
// the count is 3.
Routine Forever(bool* destroyed, int* resumes) {
  // Lives only for its destructor, which tells the test the frame is gone.
  [[maybe_unused]] Guard g{destroyed};
  while (true) {
    ++*resumes;
    co_await WaitFrame{};
  }
}

TEST(Routine, StartsAtOnceAndResumesOncePerFrame) {
  Trace trace;
  TestRuntime t;
  Host& h = t->CreateObject().AddComponent<Host>();
  h.StartRoutine(CountFrames(t.rt(), trace, 2));
  EXPECT_EQ(trace.frames, (std::vector<int64_t>{0}));
  // One frame more than the routine needs, which shows that nothing is marked after it has ended.
  t.Frames(3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"tick", "tick", "end"}));
  EXPECT_EQ(trace.frames, (std::vector<int64_t>{0, 1, 2}));
}

TEST(Routine, GameSecondsFollowTimeScaleAndRealSecondsDoNot) {
  struct Case {
    const char* name;
    bool real;
    float timeScale;
    // At 0.5x each frame adds 0.05 s of game time, so a 0.5 s wait takes 10 frames. Real time
    // gains 0.1 s per frame even at scale 0 and takes 5.
    int64_t wakeFrame;  // frames of 0.1 s
  };
  for (Case c : {Case{"game at 1x", false, 1.0f, 5}, Case{"game at 0.5x", false, 0.5f, 10},
                 Case{"real at 0.5x", true, 0.5f, 5}, Case{"real at 0x", true, 0.0f, 5}}) {
    SCOPED_TRACE(c.name);
    Trace trace;
    TestRuntime t(0.1f);
    t->GetTime().timeScale = c.timeScale;
    Host& h = t->CreateObject().AddComponent<Host>();
    h.StartRoutine(c.real ? SleepReal(t.rt(), trace, 0.5f) : SleepGame(t.rt(), trace, 0.5f));
    t.RunUntil([&] { return !trace.lines.empty(); }, 40);
    // An ASSERT, because the next line reads element 0 and the routine may not have woken.
    ASSERT_EQ(trace.frames.size(), 1u);
    EXPECT_EQ(trace.frames[0], c.wakeFrame);
  }
}

// A pause of 1 s (10 frames) after the first 0.2 s: both kinds of wait
// wake 10 frames late, at any time scale, and frame waits go on meanwhile.
TEST(Routine, PauseHoldsGameAndRealSecondWaitsAndLetsFramesRun) {
  struct Case {
    const char* name;
    bool real;
    float timeScale;
    // For the game wait at 0.5x, two frames give 0.1 s, ten paused frames give nothing, and the
    // remaining 0.4 s takes 8 more: 2 + 10 + 8 = 20.
    int64_t wakeFrame;
  };
  for (Case c : {Case{"game at 1x", false, 1.0f, 15}, Case{"real at 1x", true, 1.0f, 15},
                 Case{"real at 0x", true, 0.0f, 15}, Case{"game at 0.5x", false, 0.5f, 20}}) {
    SCOPED_TRACE(c.name);
    Trace trace;
    Trace frames;
    TestRuntime t(0.1f);
    t->GetTime().timeScale = c.timeScale;
    Host& h = t->CreateObject().AddComponent<Host>();
    h.StartRoutine(c.real ? SleepReal(t.rt(), trace, 0.5f) : SleepGame(t.rt(), trace, 0.5f));
    h.StartRoutine(CountFrames(t.rt(), frames, 100));
    t.Frames(2);
    t->GetTime().paused = true;
    const double scaledAtPause = t->GetTime().time;
    t.Frames(10);
    EXPECT_EQ(t->GetTime().time, scaledAtPause);
    EXPECT_EQ(frames.lines.size(), 13u);  // frame 0, then 12 frames
    t->GetTime().paused = false;
    t.RunUntil([&] { return !trace.lines.empty(); }, 40);
    ASSERT_EQ(trace.frames.size(), 1u);
    EXPECT_EQ(trace.frames[0], c.wakeFrame);
  }
}

TEST(Routine, ReusableWaitObjectWaitsAgainEachTime) {
  Trace trace;
  TestRuntime t(0.25f);
  Host& h = t->CreateObject().AddComponent<Host>();
  // The lambda takes what it needs as parameters, since those are kept in the coroutine frame,
  // while captures would stay in the lambda object and dangle if it died first.
  auto twice = [](Runtime& rt, Trace& tr) -> Routine {
    WaitSeconds half{0.5f};
    co_await half;
    tr.Mark(rt, "a");
    co_await half;
    tr.Mark(rt, "b");
  };
  h.StartRoutine(twice(t.rt(), trace));
  t.Frames(4);
  // The end of a wait is computed at each co_await from the current clock: 0 + 0.5 s is reached in
  // frame 2, and 0.5 + 0.5 s in frame 4.
  EXPECT_EQ(trace.frames, (std::vector<int64_t>{2, 4}));
}

TEST(Routine, DeactivationStopsButDisablingDoesNot) {
  TestRuntime t;
  Object& o = t->CreateObject();
  Host& h = o.AddComponent<Host>();
  bool destroyed = false;
  int resumes = 0;
  h.StartRoutine(Forever(&destroyed, &resumes));
  h.SetEnabled(false);
  t.Frames(2);
  EXPECT_EQ(resumes, 3);
  // Deactivation must destroy the frame within this call, as the flag is checked before another
  // frame runs. Activating the object again does not revive the routine, so the count stays 3.
  o.SetActive(false);
  EXPECT_TRUE(destroyed);
  o.SetActive(true);
  t.Frames(2);
  EXPECT_EQ(resumes, 3);
  EXPECT_EQ(t->RoutineCount(), 0u);
}

TEST(Routine, StopOneStopAllAndDestroyEndThem) {
  TestRuntime t;
  Object& o = t->CreateObject();
  Host& h = o.AddComponent<Host>();
  bool d1 = false, d2 = false, d3 = false;
  int r1 = 0, r2 = 0, r3 = 0;
  RoutineHandle first = h.StartRoutine(Forever(&d1, &r1));
  h.StartRoutine(Forever(&d2, &r2));
  EXPECT_TRUE(t->IsRunning(first));
  h.StopRoutine(first);
  EXPECT_TRUE(d1);
  EXPECT_FALSE(t->IsRunning(first));
  h.StopAllRoutines();
  EXPECT_TRUE(d2);
  h.StartRoutine(Forever(&d3, &r3));
  t->Destroy(o);
  // Unlike the stop calls above, whose effect is checked at once, destruction is given a frame to
  // take effect.
  t.Frame();
  EXPECT_TRUE(d3);
}

TEST(Routine, WaitingForAnotherRoutineResumesWhenItEnds) {
  Trace trace;
  TestRuntime t;
  Host& h = t->CreateObject().AddComponent<Host>();
  auto outer = [](Runtime& rt, Trace& tr) -> Routine {
    tr.Mark(rt, "outer start");
    // Awaiting a Routine starts it at once on the same component, so its first tick falls in frame
    // 0 too. The outer routine resumes in the same frame as the inner one ends, hence the two 2s
    // in the expected frames.
    co_await CountFrames(rt, tr, 2);
    tr.Mark(rt, "outer end");
  };
  h.StartRoutine(outer(t.rt(), trace));
  t.Frames(3);
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"outer start", "tick", "tick", "end", "outer end"}));
  EXPECT_EQ(trace.frames, (std::vector<int64_t>{0, 0, 1, 2, 2}));
}

TEST(Routine, RoutinesStartedAfterOthersEndedStartAsNew) {
  // Ended routines hand their frames and states on: the next ones must not
  // see an old handle as theirs nor wake an old waiter.
  Trace trace;
  TestRuntime t;
  Host& h = t->CreateObject().AddComponent<Host>();
  // The name is taken by value so that it lives in the coroutine frame across the wait.
  auto waiter = [](Runtime& rt, Trace& tr, RoutineHandle of, std::string name) -> Routine {
    co_await of;
    tr.Mark(rt, std::move(name));
  };
  RoutineHandle previous;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    trace = {};
    RoutineHandle counter = h.StartRoutine(CountFrames(t.rt(), trace, 1));
    // In the first round this compares with the empty handle, so it also checks that the start
    // succeeded.
    EXPECT_NE(counter, previous);
    h.StartRoutine(waiter(t.rt(), trace, counter, "waiter"));
    t.Frames(2);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"tick", "end", "waiter"}));
    EXPECT_FALSE(t->IsRunning(counter));
    h.StartRoutine(waiter(t.rt(), trace, counter, "late"));  // ended: no wait
    EXPECT_EQ(trace.lines.back(), "late");
    t.Frame();
    EXPECT_EQ(t->RoutineCount(), 0u);
    previous = counter;
  }
}

TEST(Routine, ExceptionEndsTheRoutineWithOneErrorLine) {
  TestRuntime t;
  Host& h = t->CreateObject("Faulty").AddComponent<Host>();
  auto bad = []() -> Routine {
    // The wait puts the throw in a later frame's resume instead of inside StartRoutine. The frames
    // stepped after it show that the error is logged once.
    co_await WaitFrame{};
    throw std::runtime_error("bad wait");
  };
  h.StartRoutine(bad());
  t.Frames(3);
  auto errors = Log::Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Exception in routine of Host on object 'Faulty': bad wait");
  EXPECT_EQ(t->RoutineCount(), 0u);
}

TEST(Routine, StartingOnAnInactiveObjectIsRefused) {
  TestRuntime t;
  Object& o = t->CreateObject("Off");
  Host& h = o.AddComponent<Host>();
  o.SetActive(false);
  bool destroyed = false;
  int resumes = 0;
  // A refused start returns an empty handle, which reads as false. The body is never entered, so
  // its Guard is never built and the flag stays unset even though the coroutine is discarded.
  EXPECT_FALSE(h.StartRoutine(Forever(&destroyed, &resumes)));
  EXPECT_EQ(resumes, 0);  // the body never ran
  EXPECT_TRUE(Log::Contains("couldn't be started"));
}

}  // namespace
}  // namespace engine
