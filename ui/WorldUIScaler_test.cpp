// The scaler's change takes its share of `time` for the way still to go.

#include "ui/WorldUIScaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

constexpr float kFrame = 0.125f;

struct ScalerWorld {
  explicit ScalerWorld(float startScale) {
    engine::Object& sign = t->CreateObject("Sign");
    scaler = &sign.AddComponent<WorldUIScaler>();
    board = &sign.AddChild("Board");
    board->GetTransform().SetLocalScale(engine::Vec3(startScale));
    scaler->transformToScale = board;
    scaler->scaleWithoutPlayer = engine::Vec3(1);
    scaler->scaleWithPlayer = engine::Vec3(2);
    scaler->time = 1;
    t.Frame();
  }
  float Scale() const { return board->GetTransform().LocalScale().x; }
  engine::testing::TestRuntime t{kFrame};
  WorldUIScaler* scaler;
  engine::Object* board;
};

TEST(WorldUIScaler, IdleUntilToldAndEachChangeTakesItsShareOfTime) {
  struct Case {
    float start;
    bool withPlayer;
    float lerpTime;
  };
  for (const Case& c :
       {Case{1, true, 1}, Case{1.5f, true, 0.5f}, Case{1.5f, false, 0.5f}, Case{2, false, 1}}) {
    ScalerWorld w(c.start);
    EXPECT_FALSE(w.scaler->Enabled());
    c.withPlayer ? w.scaler->GoToWithPlayerScale() : w.scaler->GoToWithoutPlayerScale();
    EXPECT_FLOAT_EQ(w.scaler->lerpTime, c.lerpTime) << c.start;
    const float target = c.withPlayer ? 2.0f : 1.0f;
    int frames = 0;
    while (w.scaler->Enabled() && frames < 100) {
      w.t.Frame();
      ++frames;
      if (frames == 1) {
        EXPECT_FLOAT_EQ(w.Scale(), c.start) << c.start;
      }
    }
    // One frame per step of the way, the frame at its end, the one that stops.
    EXPECT_EQ(frames, static_cast<int>(c.lerpTime / kFrame) + 2) << c.start;
    EXPECT_EQ(w.Scale(), target) << c.start;
  }
}

TEST(WorldUIScaler, AlreadyThereEndsAtTheScaleOnTheNextFrameWithNoOtherValue) {
  ScalerWorld w(2);
  w.scaler->GoToWithPlayerScale();
  EXPECT_EQ(w.scaler->lerpTime, 0);
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    w.t.Frame();
    seen.push_back(w.Scale());
  }
  EXPECT_EQ(seen, (std::vector<float>{2, 2, 2}));
  EXPECT_FALSE(w.scaler->Enabled());
}

TEST(WorldUIScaler, HalfWayThroughAChangeItIsHalfWayThere) {
  ScalerWorld w(1);
  w.scaler->GoToWithPlayerScale();
  w.t.Frames(5);  // the fifth frame writes the scale at 0.5 s of 1
  EXPECT_FLOAT_EQ(w.Scale(), 1.5f);
  w.scaler->GoToWithoutPlayerScale();  // turning back from half-way: half of time
  EXPECT_FLOAT_EQ(w.scaler->lerpTime, 0.5f);
}

}  // namespace
}  // namespace vorn
