// The brain: which virtual camera is live, how it blends, what "live" means.

#include "engine/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include "engine/testing/Near.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

using engine::testing::VecNear;
using testing::TestRuntime;

// The main camera object with its Camera and brain, blending linearly over 1 s, so at 0.1 s a
// frame each frame moves a blend on by a tenth. It keeps a reference to the runtime, which must
// outlive it.
struct Rig {
  explicit Rig(TestRuntime& t) : t(t) {
    Object& main = t->CreateObject("Main Camera");
    camera = &main.AddComponent<Camera>();
    brain = &main.AddComponent<CameraBrain>();
    brain->defaultBlend = {CameraBlend::Style::Linear, 1.0f};
  }
  // The component is added first and the object switched off afterwards, but before a frame runs,
  // so the brain's update doesn't meet an inactive camera until the test activates it.
  VirtualCamera& Add(const std::string& name, Vec3 position, bool active = true) {
    Object& o = t->CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& vc = o.AddComponent<VirtualCamera>();
    o.SetActive(active);
    return vc;
  }
  Vec3 Position() const { return camera->GetTransform().Position(); }
  TestRuntime& t;
  Camera* camera;
  CameraBrain* brain;
};

// The 1 s default blend doesn't apply here: with no earlier camera to blend from, pose and lens
// arrive whole in the first frame.
TEST(CameraBrain, FirstActivationIsLiveAtOnce) {
  TestRuntime t(0.1f);
  Rig rig(t);
  VirtualCamera& a = rig.Add("A", {1, 2, 3});
  a.lens.fieldOfView = 40;
  t.Frame();
  EXPECT_TRUE(VecNear(rig.Position(), {1, 2, 3}, 1e-3f));
  EXPECT_EQ(rig.camera->lens.fieldOfView, 40);
  EXPECT_TRUE(rig.brain->IsLive(a));
  EXPECT_FALSE(rig.brain->IsBlending());
  EXPECT_EQ(rig.brain->ActiveCamera(), &a);
}

TEST(CameraBrain, SwitchBlendsOverAuthoredTimeAndBothEndsAreLiveMeanwhile) {
  TestRuntime t(0.1f);
  Rig rig(t);
  VirtualCamera& a = rig.Add("A", {0, 0, 0});
  VirtualCamera& b = rig.Add("B", {10, 0, 0}, false);
  a.lens.fieldOfView = 40;
  b.lens.fieldOfView = 80;
  t.Frame();
  // The way the game switches: the old camera's object goes inactive at once.
  a.GetObject().SetActive(false);
  b.GetObject().SetActive(true);
  t.Frame();
  EXPECT_EQ(rig.brain->ActiveCamera(), &b);
  EXPECT_TRUE(VecNear(rig.Position(), {1, 0, 0}, 1e-3f));  // the switch frame already moves
  // Five frames in, the weight is 0.5: x is 5, halfway from 0 to 10, and the field of view is 40 +
  // 0.5 * 40 = 60.
  t.Frames(4);
  EXPECT_TRUE(VecNear(rig.Position(), {5, 0, 0}, 1e-3f));
  EXPECT_NEAR(rig.camera->lens.fieldOfView, 60, 1e-3f);
  EXPECT_TRUE(rig.brain->IsLive(a));
  EXPECT_TRUE(rig.brain->IsLive(b));
  EXPECT_TRUE(rig.brain->IsBlending());
  // The tenth frame completes the second, which drops A as a blend source.
  t.Frames(5);
  EXPECT_TRUE(VecNear(rig.Position(), {10, 0, 0}, 1e-3f));
  EXPECT_FALSE(rig.brain->IsLive(a));
  EXPECT_TRUE(rig.brain->IsLive(b));
  EXPECT_FALSE(rig.brain->IsBlending());
}

// The step and the time are exact in binary (0.25 and 0.75), so the third frame lands on the end
// without rounding. The weights 1/3, 2/3 and 1 put x at 1, 2 and 3.
TEST(CameraBrain, ABlendEndsInTheFrameThatReachesItsTime) {
  TestRuntime t(0.25f);
  Rig rig(t);
  rig.brain->defaultBlend = {CameraBlend::Style::Linear, 0.75f};
  VirtualCamera& a = rig.Add("A", {0, 0, 0});
  VirtualCamera& b = rig.Add("B", {3, 0, 0}, false);
  t.Frame();
  a.GetObject().SetActive(false);
  b.GetObject().SetActive(true);
  const float expected[] = {1, 2, 3};
  for (int frame = 0; frame < 3; ++frame) {
    t.Frame();
    EXPECT_NEAR(rig.Position().x, expected[frame], 1e-3f) << "frame " << frame + 1;
    EXPECT_EQ(rig.brain->IsLive(a), frame < 2) << "frame " << frame + 1;
  }
}

TEST(CameraBrain, TiesGoToTheMostRecentlyActivatedAndPriorityBeatsRecency) {
  TestRuntime t(0.1f);
  Rig rig(t);
  // Cuts make the chosen camera's pose visible in the same frame.
  rig.brain->defaultBlend = {CameraBlend::Style::Cut, 0};
  VirtualCamera& a = rig.Add("A", {0, 0, 0});
  t.Frame();
  VirtualCamera& b = rig.Add("B", {1, 0, 0});
  t.Frame();
  EXPECT_EQ(rig.brain->ActiveCamera(), &b);
  // Switching the object off and on counts as a new activation, so A becomes more recent than B
  // while both still have priority 10.
  a.GetObject().SetActive(false);
  a.GetObject().SetActive(true);
  t.Frame();
  EXPECT_EQ(rig.brain->ActiveCamera(), &a);
  // 11 beats 10 even though A was activated later.
  b.priority = 11;
  t.Frame();
  EXPECT_EQ(rig.brain->ActiveCamera(), &b);
  // Disabling the component alone is enough to take B out, with its object still active.
  b.SetEnabled(false);
  t.Frame();
  EXPECT_EQ(rig.brain->ActiveCamera(), &a);
  EXPECT_FALSE(rig.brain->IsLive(b));
  EXPECT_TRUE(VecNear(rig.Position(), {0, 0, 0}, 1e-3f));
}

TEST(CameraBrain, PairRulesChooseTheBlendAndEaseInOutStartsAndEndsSlowly) {
  TestRuntime t(0.1f);
  Rig rig(t);
  // The "any to B" rule is listed before the exact A to B pair on purpose: the expected 2 s shows
  // that an exact match wins over list order. C to B falls back to the 3 s rule, and C to A
  // matches no rule.
  rig.brain->customBlends = {
      {"", "B", {CameraBlend::Style::Linear, 3}},
      {"A", "B", {CameraBlend::Style::EaseInOut, 2}},
      {"B", "", {CameraBlend::Style::Cut, 0}},
  };
  VirtualCamera& a = rig.Add("A", {0, 0, 0});
  VirtualCamera& b = rig.Add("B", {10, 0, 0}, false);
  VirtualCamera& c = rig.Add("C", {0, 0, 0}, false);
  EXPECT_EQ(rig.brain->BlendBetween(&a, b).time, 2);
  EXPECT_EQ(rig.brain->BlendBetween(&c, b).time, 3);
  EXPECT_TRUE(rig.brain->BlendBetween(&b, a).IsCut());
  EXPECT_EQ(rig.brain->BlendBetween(&c, a).time, 1);  // the default

  const CameraBlend ease{CameraBlend::Style::EaseInOut, 2};
  // A tenth of the way in, a linear blend would weigh 0.1; the ease must be below half of that. At
  // 1.8 s linear would give 0.9, and the ease must already be past 0.95. Beyond its time the
  // weight stays at 1.
  EXPECT_LT(ease.Weight(0.2f), 0.1f * 0.5f);
  EXPECT_NEAR(ease.Weight(1), 0.5f, 1e-6f);
  EXPECT_GT(ease.Weight(1.8f), 0.95f);
  EXPECT_EQ(ease.Weight(5), 1);

  t.Frame();
  a.GetObject().SetActive(false);
  b.GetObject().SetActive(true);
  t.Frames(10);  // 1 s of the 2 s ease, the switch frame included
  EXPECT_TRUE(VecNear(rig.Position(), {5, 0, 0}, 1e-3f));
}

TEST(CameraBrain, SwitchMidBlendKeepsEveryCameraInvolvedLiveAndSurvivesDestruction) {
  TestRuntime t(0.1f);
  Rig rig(t);
  VirtualCamera& a = rig.Add("A", {0, 0, 0});
  VirtualCamera& b = rig.Add("B", {10, 0, 0}, false);
  VirtualCamera& c = rig.Add("C", {0, 10, 0}, false);
  t.Frame();
  a.GetObject().SetActive(false);
  b.GetObject().SetActive(true);
  // Four frames leave A to B unfinished at 0.4 when C takes over, so the new blend starts from a
  // moving source.
  t.Frames(4);
  b.GetObject().SetActive(false);
  c.GetObject().SetActive(true);
  t.Frame();
  EXPECT_TRUE(rig.brain->IsLive(a));
  EXPECT_TRUE(rig.brain->IsLive(b));
  EXPECT_TRUE(rig.brain->IsLive(c));
  const Vec3 before = rig.Position();
  t->Destroy(a.GetObject());
  t.Frame();
  EXPECT_TRUE(math::IsFinite(rig.Position()));
  // A loose bound: it catches a jump when A's object goes, not the exact path.
  EXPECT_LT(math::Distance(before, rig.Position()), 5.0f);
  // C's blend has had two frames by now, so ten more carry it past its 1 s. A isn't queried again
  // because its reference may no longer be valid.
  t.Frames(10);
  EXPECT_TRUE(VecNear(rig.Position(), {0, 10, 0}, 1e-3f));
  EXPECT_FALSE(rig.brain->IsLive(b));
  EXPECT_TRUE(rig.brain->IsLive(c));
}

TEST(CameraBrain, NothingActiveLeavesTheMainCameraWhereItIs) {
  TestRuntime t(0.1f);
  Rig rig(t);
  VirtualCamera& a = rig.Add("A", {3, 0, 0});
  t.Frame();
  a.GetObject().SetActive(false);
  // This frame lets the brain see that no camera is active and drop A; without it, B would be a
  // switch from A. Blending from 3 to 7 would then show 3.4 after one frame instead of 7.
  t.Frame();
  EXPECT_EQ(rig.brain->ActiveCamera(), nullptr);
  EXPECT_FALSE(rig.brain->IsLive(a));
  EXPECT_TRUE(VecNear(rig.Position(), {3, 0, 0}, 1e-3f));
  VirtualCamera& b = rig.Add("B", {7, 0, 0});
  t.Frame();
  EXPECT_TRUE(VecNear(rig.Position(), {7, 0, 0}, 1e-3f));  // a fresh start cuts
  EXPECT_EQ(rig.brain->ActiveCamera(), &b);
}

}  // namespace
}  // namespace engine
