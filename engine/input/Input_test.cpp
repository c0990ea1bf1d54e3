// Pointer edges as the game reads them: down and up last exactly one frame.

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"

namespace engine {
namespace {

struct Frame {
  bool down, held, up;
};

// Runs one BeginFrame per entry and records the flags after it, so the result has as many frames
// as the feed. An empty function leaves the input untouched for that frame, which shows what
// persists without new calls.
std::vector<Frame> Feed(Input& in, const std::vector<std::function<void(Input&)>>& feed) {
  std::vector<Frame> out;
  for (auto& f : feed) {
    if (f) f(in);
    in.BeginFrame();
    out.push_back({in.PointerDown(), in.PointerHeld(), in.PointerUp()});
  }
  return out;
}

// Lets EXPECT_EQ compare whole vectors of frames.
bool operator==(const Frame& a, const Frame& b) {
  return a.down == b.down && a.held == b.held && a.up == b.up;
}

TEST(Input, PressHoldReleaseGiveOneDownAndOneUpFrame) {
  Input in;
  auto frames = Feed(in, {[](Input& i) {
                            i.SetPointer(true, {10, 20});
                          },
                          nullptr,
                          [](Input& i) {
                            i.SetPointer(false, {10, 20});
                          },
                          nullptr});
  EXPECT_EQ(
      frames,
      (std::vector<Frame>{
          {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}));
  EXPECT_EQ(in.PointerPosition(), Vec2(10, 20));
}

// One Tap call yields two frames of edges: the second comes from the release BeginFrame scheduled
// itself. Tap also clears the pending hold, so the third frame is idle.
TEST(Input, TapBetweenFramesStillGivesADownThenAnUpFrame) {
  Input in;
  auto frames = Feed(in, {[](Input& i) { i.Tap({5, 5}); }, nullptr, nullptr});
  EXPECT_EQ(frames,
            (std::vector<Frame>{{true, true, false}, {false, false, true}, {false, false, false}}));
}

}  // namespace
}  // namespace engine
