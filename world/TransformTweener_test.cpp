/*
 * Checks the tweener's timing and pose writes with fixed frame steps. Minimum and maximum are set
 * equal wherever a duration or delay is drawn, so the random range has one possible outcome.
 * TweenWorld holds the runtime and the tweened object; tests step whole frames and read the pose
 * back. The delay test builds its own object, and the validation test uses a bare component
 * outside any runtime.
 */
#include "world/TransformTweener.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Near.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiRect.h"

namespace vorn {
namespace {

using engine::Vec3;
using engine::testing::VecNear;
using TT = TransformTweener;

struct TweenWorld {
  explicit TweenWorld(float frame) : t(frame) {}
  // Builds a tweener from (0,0,0)/scale 1 to (8,0,0)/90° about y/scale 3.
  TT& Add(TT::TweenPlaybackType playback, TT::TweenType type, float duration,
          bool uiElement = false) {
    auto root = engine::Object::Create("Tweened");
    if (uiElement) root->AddComponent<engine::UiRect>();
    TT& tw = root->AddComponent<TT>();
    tw.endTransform.position = Vec3(8, 0, 0);
    tw.endTransform.rotation = Vec3(0, 90, 0);
    tw.endTransform.scale = Vec3(3);
    tw.tweenPlaybackType = playback;
    tw.tweenType = type;
    tw.minimumTweenTime = tw.maximumTweenTime = duration;
    // Added to the scene last, so that OnEnable sees the fields set above.
    object = &t->AddToScene(std::move(root));
    return tw;
  }
  Vec3 Position() const { return object->GetTransform().LocalPosition(); }
  engine::testing::TestRuntime t;
  engine::Object* object = nullptr;
};

// Eight frames make exactly 2 s, so the end pose shows but the swap waits for the ninth, which
// carries 0.25 s over. Frame twelve is then 1 s into the return leg: 8 - 8 * 0.5 = 4.
TEST(TransformTweener, PingPongReachesEndAtTwoAndStartAtFourSeconds) {
  TweenWorld w(0.25f);
  TT& tw = w.Add(TT::TweenPlaybackType::PingPong, TT::TweenType::Lerp, 2);
  w.t.Frames(8);
  EXPECT_TRUE(VecNear(w.Position(), Vec3(8, 0, 0), 1e-3f));
  EXPECT_TRUE(VecNear(w.object->GetTransform().LocalScale(), Vec3(3), 1e-3f));
  w.t.Frames(4);  // 3 s: half way back
  EXPECT_TRUE(VecNear(w.Position(), Vec3(4, 0, 0), 1e-3f));
  w.t.Frames(4);
  EXPECT_TRUE(VecNear(w.Position(), Vec3(0, 0, 0), 1e-3f));
  EXPECT_TRUE(VecNear(w.object->GetTransform().LocalScale(), Vec3(1), 1e-3f));
  EXPECT_TRUE(tw.Enabled());
  EXPECT_FLOAT_EQ(tw.movementTimeInternal, 2);
}

TEST(TransformTweener, LoopCarriesTheOvershootIntoTheNextCycle) {
  TweenWorld w(0.3f);
  TT& tw = w.Add(TT::TweenPlaybackType::Loop, TT::TweenType::Lerp, 1);
  w.t.Frames(4);  // 1.2 s: clamped at the end, 0.2 s carried
  EXPECT_TRUE(VecNear(w.Position(), Vec3(8, 0, 0), 1e-3f));
  EXPECT_NEAR(tw.timePassed, 0.2f, 1e-4f);
  // The carried 0.2 s plus 0.3 s gives half the cycle, so x is 4; without the carry it would be
  // 2.4.
  w.t.Frame();  // 0.5 s into the second cycle
  EXPECT_TRUE(VecNear(w.Position(), Vec3(4, 0, 0), 1e-3f));
}

TEST(TransformTweener, SingleEaseInQuadIsAQuarterAtHalfTimeAndStopsAfterTheEnd) {
  TweenWorld w(0.25f);
  TT& tw = w.Add(TT::TweenPlaybackType::Single, TT::TweenType::EaseInQuad, 2);
  // 1 s of 2 s is a fraction of 0.5, eased to 0.25: x is 8 * 0.25 = 2 and the angle 90 * 0.25 =
  // 22.5.
  w.t.Frames(4);
  EXPECT_TRUE(VecNear(w.Position(), Vec3(2, 0, 0), 1e-3f));
  EXPECT_TRUE(VecNear(w.object->GetTransform().LocalEulerAngles(), Vec3(0, 22.5f, 0), 1e-3f));
  w.t.Frames(4);  // exactly the duration: not yet over
  EXPECT_TRUE(tw.Enabled());
  w.t.Frame();
  EXPECT_TRUE(VecNear(w.Position(), Vec3(8, 0, 0), 1e-3f));
  EXPECT_FALSE(tw.Enabled());
}

TEST(TransformTweener, StartDelayHoldsTheTween) {
  TweenWorld w(0.25f);
  auto root = engine::Object::Create("Delayed");
  TT& tw = root->AddComponent<TT>();
  tw.endTransform.position = Vec3(8, 0, 0);
  // Two frames use up the delay, the second reaching exactly 0 without moving. The third is the
  // first to count: 0.25 of 8 units is 2.
  tw.minimumStartDelay = tw.maximumStartDelay = 0.5f;
  tw.minimumTweenTime = tw.maximumTweenTime = 1;
  engine::Object& o = w.t->AddToScene(std::move(root));
  w.t.Frames(2);
  EXPECT_TRUE(VecNear(o.GetTransform().LocalPosition(), Vec3(0), 1e-3f));
  w.t.Frame();
  EXPECT_TRUE(VecNear(o.GetTransform().LocalPosition(), Vec3(2, 0, 0), 1e-3f));
}

TEST(TransformTweener, UiElementMovesThroughItsAnchoredPosition) {
  TweenWorld w(0.25f);
  w.Add(TT::TweenPlaybackType::Single, TT::TweenType::Lerp, 1, true);
  w.t.Frames(2);
  auto* rect = w.object->GetComponent<engine::UiRect>();
  // At half time the anchored position has taken the 4 units and the local position stays at 0,
  // while scale still goes through the transform: 1 + 2 * 0.5 = 2.
  EXPECT_TRUE(VecNear(rect->anchoredPosition, Vec3(4, 0, 0), 1e-3f));
  EXPECT_TRUE(VecNear(w.Position(), Vec3(0), 1e-3f));
  EXPECT_TRUE(VecNear(w.object->GetTransform().LocalScale(), Vec3(2), 1e-3f));
}

TEST(TransformTweener, ZeroDurationGoesToTheEndAtOnce) {
  TweenWorld w(0.25f);
  // After one frame 0.25 s exceeds the zero duration, so the end pose and the disabling fall in
  // the same frame.
  TT& tw = w.Add(TT::TweenPlaybackType::Single, TT::TweenType::Lerp, 0);
  w.t.Frame();
  EXPECT_TRUE(VecNear(w.Position(), Vec3(8, 0, 0), 1e-3f));
  EXPECT_FALSE(tw.Enabled());

  TweenWorld loop(0.25f);
  loop.Add(TT::TweenPlaybackType::Loop, TT::TweenType::Lerp, 0);
  // Subtracting a zero duration never brings the clock back, so the end pose is written every
  // frame. The finite check guards against a division by that zero.
  loop.t.Frames(3);
  const Vec3 p = loop.Position();
  EXPECT_TRUE(std::isfinite(p.x));
  EXPECT_TRUE(VecNear(p, Vec3(8, 0, 0), 1e-3f));
}

TEST(TransformTweener, ValidationOrdersTheRanges) {
  TT tw;
  // Both delays are raised to 0, and the maximum tween time is lifted from 1 to its minimum of 2.
  tw.minimumStartDelay = -1;
  tw.maximumStartDelay = -3;
  tw.minimumTweenTime = 2;
  tw.maximumTweenTime = 1;
  tw.timePassed = 5;
  tw.OnValidate();
  EXPECT_EQ(tw.minimumStartDelay, 0);
  EXPECT_EQ(tw.maximumStartDelay, 0);
  EXPECT_EQ(tw.maximumTweenTime, 2);
  EXPECT_EQ(tw.timePassed, 0);
}

}  // namespace
}  // namespace vorn
