/*
 * Feeds the router batches of events as a window would, runs one frame of a test runtime after
 * each, and checks what the game would read from the input. The cases cover a click within one
 * batch and the contest between fingers and mouse.
 */
#include "engine/app/PointerRouter.h"

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

struct Frame {
  bool down, held, up;
  Vec2 position;
};

// Runs the frame first, then reads the input, so the flags describe the frame that consumed the
// batch.
Frame Step(testing::TestRuntime& t) {
  t.Frame();
  const Input& in = t->GetInput();
  return {in.PointerDown(), in.PointerHeld(), in.PointerUp(), in.PointerPosition()};
}

TEST(PointerRouter, MouseDrivesThePointerAndAClickInsideOneFrameIsStillDownThenUp) {
  testing::TestRuntime t;
  PointerRouter p(t->GetInput());
  p.BeginEvents();
  p.MouseButton(true, {10, 20});
  Frame f = Step(t);
  EXPECT_TRUE(f.down && f.held);
  p.BeginEvents();
  p.MouseMove({30, 40});
  f = Step(t);
  EXPECT_TRUE(f.held && !f.down);
  EXPECT_EQ(f.position, Vec2(30, 40));
  p.BeginEvents();
  p.MouseButton(false, {30, 40});
  EXPECT_TRUE(Step(t).up);

  // Press and release share one batch: the down shows on this frame and the up on the next, with
  // no further events.
  p.BeginEvents();
  p.MouseButton(true, {5, 5});
  p.MouseButton(false, {5, 5});
  f = Step(t);
  EXPECT_TRUE(f.down);
  EXPECT_TRUE(Step(t).up);
}

TEST(PointerRouter, TheFirstFingerOwnsThePointerOthersAndTheMouseWaitTheirTurn) {
  testing::TestRuntime t;
  PointerRouter p(t->GetInput());
  p.BeginEvents();
  p.FingerDown(7, {100, 100});
  EXPECT_TRUE(Step(t).down);
  p.BeginEvents();
  // Finger 7 holds the pointer, so the four calls from finger 8 and the mouse must leave no trace;
  // the last call alone moves it.
  p.FingerDown(8, {300, 300});
  p.FingerMove(8, {310, 310});
  p.MouseButton(true, {1, 1});
  p.MouseMove({2, 2});
  p.FingerMove(7, {120, 90});
  Frame f = Step(t);
  EXPECT_TRUE(f.held);
  EXPECT_EQ(f.position, Vec2(120, 90));
  p.BeginEvents();
  p.FingerUp(8, {310, 310});
  EXPECT_TRUE(Step(t).held);
  p.BeginEvents();
  p.FingerUp(7, {125, 95});
  f = Step(t);
  EXPECT_TRUE(f.up);
  EXPECT_EQ(f.position, Vec2(125, 95));
}

}  // namespace
}  // namespace engine
