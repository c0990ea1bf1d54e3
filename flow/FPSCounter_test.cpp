#include "flow/FPSCounter.h"

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiLabel.h"

namespace vorn {
namespace {

TEST(FPSCounterTest, ShowsZeroOnTheFirstFrameThenSamplesOfTheLastSecond) {
  engine::testing::TestRuntime t(1.0f / 64.0f);  // exact in binary
  engine::Object& o = t->CreateObject("FPS");
  auto& label = o.AddComponent<engine::UiLabel>();
  auto& counter = o.AddComponent<FPSCounter>();
  counter.fpsText = &label;
  t.Frame();
  EXPECT_EQ(label.text, "0");
  t.Frames(200);
  // 65 samples span exactly 1 s; one more would span more and is dropped.
  EXPECT_EQ(counter.frameTimes.size(), 65u);
  EXPECT_EQ(label.text, "65");
}

TEST(FPSCounterTest, AverageDividesTheSampleCountByTheirSpan) {
  FPSCounter counter;
  for (int i = 0; i <= 60; ++i)
    counter.frameTimes.push_back(static_cast<float>(i) / 60.0f);
  EXPECT_EQ(counter.AverageFramerate(), 61);
  counter.frameTimes = {3.0f, 3.5f};
  EXPECT_EQ(counter.AverageFramerate(), 4);
  counter.frameTimes = {3.0f};
  EXPECT_EQ(counter.AverageFramerate(), 0);
  counter.frameTimes = {3.0f, 3.0f};  // no span: no rate rather than a division by zero
  EXPECT_EQ(counter.AverageFramerate(), 0);
}

}  // namespace
}  // namespace vorn
