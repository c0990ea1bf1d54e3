// The animator: parameters and conditions, states, layers, notifications and
// replaceable controllers.

#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

using testing::TestRuntime;
using Mode = AnimatorCondition::Mode;

// Gives "Body/Arm", and "Leg" if asked, one position key at time 0 and no rotation keys. The pose
// is the same at any time in the clip, so tests can compare positions without caring how far a
// state has run.
std::shared_ptr<AnimationClip> Clip(std::string name, Vec3 arm, float length = 1, bool loop = true,
                                    std::optional<Vec3> leg = {}) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  c->curves.push_back({"Body/Arm", {{0, arm}}, {}});
  if (leg) c->curves.push_back({"Leg", {{0, *leg}}, {}});
  return c;
}

// Switches at once by default, unlike AnimatorTransition's own 0.25 s fade, so one frame shows the
// new state with an unblended pose.
AnimatorTransition To(std::string dest, std::vector<AnimatorCondition> conditions,
                      float duration = 0) {
  AnimatorTransition t;
  t.destination = std::move(dest);
  t.conditions = std::move(conditions);
  t.duration = duration;
  return t;
}

AnimatorState S(std::string name, std::string clip, std::vector<AnimatorTransition> out = {}) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.transitions = std::move(out);
  return s;
}

class ExitLog : public StateBehaviour {
 public:
  std::vector<std::string> exits;
  std::shared_ptr<AnimatorController> swapTo;  // replaces the controller on exit
  void OnStateExit(Animator& a, const AnimatorStateInfo& info) override {
    // info.name is only a view, so its text is copied, and this happens before SetController may
    // let go of the old controller.
    exits.emplace_back(info.name);
    if (swapTo) a.SetController(swapTo);
  }
};

std::shared_ptr<AnimatorController> CharacterController(
    const std::shared_ptr<ExitLog>& jumpLog = {}) {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"Speed", AnimatorParameterType::Float},
                   {"IsOnGround", AnimatorParameterType::Bool, 0, true},
                   {"Jump", AnimatorParameterType::Trigger},
                   {"Die", AnimatorParameterType::Trigger}};
  // Each clip puts the arm somewhere different, so its position tells which clip is playing. Jump
  // lasts 0.5 s without looping, and Aim also moves the leg, which the gun layer's mask leaves
  // out.
  c->clips = {Clip("Idle", {0, 0, 0}),
              Clip("Run", {1, 0, 0}),
              Clip("Jump", {0, 1, 0}, 0.5f, false),
              Clip("Fall", {0, -1, 0}),
              Clip("Die", {9, 9, 9}),
              Clip("Celebrate", {5, 5, 5}),
              Clip("Aim", {0, 0, 2}, 1, true, Vec3(0, 0, 2))};
  AnimatorLayer base;
  base.name = "Base";
  base.states = {
      S("Idle", "Idle",
        {To("Run", {{"Speed", Mode::Greater, 0.1f}}), To("Fall", {{"IsOnGround", Mode::IfNot}})}),
      S("Run", "Run", {To("Idle", {{"Speed", Mode::Less, 0.1f}})}),
      S("Jump", "Jump"),
      S("Fall", "Fall", {To("Idle", {{"IsOnGround", Mode::If}})}),
      S("Die", "Die"),
      S("Celebrate", "Celebrate")};
  // With no conditions, the exit time alone ends the jump: normalized time 1 is 0.5 s into its
  // clip. Index 2 below is the Jump state, so the order of the list above matters.
  AnimatorTransition land = To("Idle", {});
  land.hasExitTime = true;
  land.exitTime = 1;
  base.states[2].transitions.push_back(land);
  if (jumpLog) base.states[2].behaviours.push_back(jumpLog);
  base.anyStateTransitions = {To("Jump", {{"Jump", Mode::If}}), To("Die", {{"Die", Mode::If}})};
  AnimatorLayer gun;
  gun.name = "Gun";
  gun.defaultWeight = 0;
  gun.mask = {"Body/Arm"};
  gun.states = {S("Hold", "Aim")};
  c->layers = {base, gun};
  c->OnValidate();
  return c;
}

struct Character {
  explicit Character(TestRuntime& t,
                     std::shared_ptr<AnimatorController> c = CharacterController()) {
    Object& root = t->CreateObject("Character");
    arm = &root.AddChild("Body").AddChild("Arm");
    leg = &root.AddChild("Leg");
    // Differs from Aim's leg position (z 2), so a gun layer that ignored its mask would show.
    leg->GetTransform().SetLocalPosition({0, 0, 0.5f});
    animator = &root.AddComponent<Animator>();
    animator->SetController(std::move(c));
  }
  Vec3 Arm() const { return arm->GetTransform().LocalPosition(); }
  std::string State(int layer = 0) const {
    return std::string(animator->CurrentStateInfo(layer).name);
  }
  Object* arm;
  Object* leg;
  Animator* animator;
};

TEST(Animator, TriggerFiresOnceAndTheStateEndsByExitTime) {
  TestRuntime t(0.1f);
  Character c(t);
  t.Frame();
  EXPECT_EQ(c.State(), "Idle");
  c.animator->SetTrigger("Jump");
  t.Frame();
  EXPECT_EQ(c.State(), "Jump");
  EXPECT_FALSE(c.animator->IsTriggerSet("Jump"));
  EXPECT_EQ(c.Arm(), Vec3(0, 1, 0));
  t.Frames(6);  // the half-second clip is over
  EXPECT_EQ(c.State(), "Idle");
  t.Frames(10);
  EXPECT_EQ(c.State(), "Idle");  // not jumping again
}

TEST(Animator, BoolAndFloatConditionsPickTheState) {
  struct Case {
    const char* name;
    float speed;
    bool onGround;
    const char* state;
    Vec3 arm;
  };
  const Case cases[] = {
      {"standing", 0, true, "Idle", {0, 0, 0}},
      {"running", 0.5f, true, "Run", {1, 0, 0}},
      {"just under the threshold", 0.1f, true, "Idle", {0, 0, 0}},
      {"off the ground", 0, false, "Fall", {0, -1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestRuntime t(0.1f);
    Character c(t);
    c.animator->SetFloat("Speed", k.speed);
    c.animator->SetBool("IsOnGround", k.onGround);
    // Idle moves to Run only when Speed is strictly above 0.1, so the case at exactly 0.1 stays in
    // Idle. The values are set before the first frame, so the choice is made from the default
    // state.
    t.Frames(3);
    EXPECT_EQ(c.State(), k.state);
    EXPECT_EQ(c.Arm(), k.arm);
  }
  TestRuntime t(0.1f);
  Character c(t);
  c.animator->SetFloat("Speed", 1);
  t.Frames(2);
  c.animator->SetFloat("Speed", 0);
  t.Frames(2);
  EXPECT_EQ(c.State(), "Idle");
}

TEST(Animator, PlayByNameSwitchesAtOnceAndUnknownNamesAreReportedOnce) {
  TestRuntime t(0.1f);
  Character c(t);
  t.Frame();
  c.animator->Play("Celebrate");
  // Read before another frame runs: Play changes the state itself, while the arm follows at the
  // next LateUpdate.
  EXPECT_EQ(c.State(), "Celebrate");
  t.Frame();
  EXPECT_EQ(c.Arm(), Vec3(5, 5, 5));
  c.animator->Play("Dance");
  c.animator->Play("Dance");
  c.animator->SetFloat("Nope", 1);
  EXPECT_EQ(c.State(), "Celebrate");
  // One line for "Dance", although it was asked for twice, and one for the parameter "Nope".
  EXPECT_EQ(Log::Errors().size(), 2u);
  EXPECT_TRUE(Log::Contains("Dance"));
}

TEST(Animator, LayerWeightBlendsTheOverrideOnItsMaskedBonesOnly) {
  struct Case {
    float weight;
    float armZ;
  };
  // Idle holds the arm at z 0 and Aim at z 2, so it must land at 2 × weight: 0.5 gives 1.
  for (const Case& k : {Case{0, 0}, Case{0.5f, 1}, Case{1, 2}}) {
    SCOPED_TRACE(k.weight);
    TestRuntime t(0.1f);
    Character c(t);
    c.animator->SetLayerWeight(1, k.weight);
    t.Frame();
    EXPECT_NEAR(c.Arm().z, k.armZ, 1e-5f);
    EXPECT_EQ(c.leg->GetTransform().LocalPosition(), Vec3(0, 0, 0.5f));  // not in the mask
    EXPECT_EQ(c.State(1), "Hold");
  }
}

TEST(Animator, LeavingAStateNotifiesItsBehaviours) {
  TestRuntime t(0.1f);
  auto log = std::make_shared<ExitLog>();
  Character c(t, CharacterController(log));
  t.Frame();
  c.animator->SetTrigger("Jump");
  // The first frame enters Jump and the rest outlast its 0.5 s, so it is left once, by exit time.
  t.Frames(7);
  EXPECT_EQ(log->exits, std::vector<std::string>({"Jump"}));
  // Only Jump carries the log, so leaving Idle here adds nothing. The second entry comes from the
  // any-state Die transition, which cuts this jump short in the next frame.
  c.animator->Play("Jump");
  c.animator->SetTrigger("Die");
  t.Frame();
  EXPECT_EQ(log->exits, std::vector<std::string>({"Jump", "Jump"}));
  EXPECT_EQ(c.State(), "Die");
}

TEST(Animator, ReplacingTheControllerKeepsSharedParametersAndVariantsReplaceClips) {
  TestRuntime t(0.1f);
  Character c(t);
  c.animator->SetFloat("Speed", 0.7f);
  c.animator->SetLayerWeight(1, 0.5f);
  t.Frames(2);
  EXPECT_EQ(c.State(), "Run");

  auto variant = std::make_shared<AnimatorController>();
  variant->baseController = c.animator->Controller();
  variant->clips = {Clip("Run", {3, 0, 0})};
  c.animator->SetController(variant);
  EXPECT_EQ(c.animator->GetFloat("Speed"), 0.7f);
  EXPECT_EQ(c.animator->GetLayerWeight(1), 0.5f);
  // The swap puts the layers back in Idle; the kept Speed of 0.7 leads to Run again within these
  // frames.
  t.Frames(2);
  EXPECT_EQ(c.State(), "Run");
  // The variant's (3, 0, 0) and Aim's (0, 0, 2) at weight 0.5 give (1.5, 0, 1).
  EXPECT_EQ(c.Arm(), Vec3(1.5f, 0, 1));  // half of the gun layer's arm over the variant's run

  auto other = std::make_shared<AnimatorController>();
  other->parameters = {{"Speed", AnimatorParameterType::Bool},
                       {"Mood", AnimatorParameterType::Float, 4}};
  AnimatorLayer only;
  only.name = "Only";
  only.states = {S("Still", "")};
  other->layers = {only};
  c.animator->SetController(other);
  EXPECT_EQ(c.animator->GetFloat("Mood"), 4);
  EXPECT_FALSE(c.animator->GetBool("Speed"));  // same name, other type: the new default
  EXPECT_EQ(c.animator->LayerCount(), 1);
  Log::Clear();
  c.animator->SetLayerWeight(1, 1);
  c.animator->GetFloat("Speed");
  // One for layer 1 of a one-layer controller, one for reading a Bool parameter as a float.
  EXPECT_EQ(Log::Errors().size(), 2u);
  t.Frames(2);
  EXPECT_EQ(c.State(), "Still");
  EXPECT_EQ(c.Arm(), Vec3(1.5f, 0, 1));  // nothing animates it any more
}

TEST(Animator, ABehaviourMayReplaceTheControllerWhenItsStateEnds) {
  TestRuntime t(0.1f);
  auto log = std::make_shared<ExitLog>();
  auto attack = CharacterController(log);
  auto fallback = std::make_shared<AnimatorController>();
  fallback->baseController = CharacterController();
  // The arm at x 7 later shows both that the new controller is playing and that it began in its
  // default state. Its base is built without the log, so no second swap follows.
  fallback->clips = {Clip("Idle", {7, 0, 0})};
  log->swapTo = fallback;
  Character c(t, attack);
  // Kept, this pointer would hold the old controller alive and hide any use of it after the swap.
  attack.reset();  // the animator holds the only reference while the swap happens
  c.animator->SetTrigger("Jump");
  t.Frames(8);
  EXPECT_EQ(c.animator->Controller(), fallback);
  EXPECT_EQ(c.State(), "Idle");
  EXPECT_EQ(c.Arm(), Vec3(7, 0, 0));
}

TEST(Animator, CrossFadeBlendsOverItsDurationAndSpeedScalesTime) {
  TestRuntime t(0.1f);
  Character c(t);
  t.Frame();
  c.animator->speed = 2;
  c.animator->CrossFade("Run", 0.4f);
  t.Frame();  // 0.2 s of the fade at double speed
  EXPECT_TRUE(c.animator->IsInTransition(0));
  // 0.2 s of 0.4 s is half the fade, so the arm is half-way from Idle's x 0 to Run's x 1.
  EXPECT_NEAR(c.Arm().x, 0.5f, 1e-4f);
  t.Frame();
  EXPECT_FALSE(c.animator->IsInTransition(0));
  EXPECT_EQ(c.State(), "Run");
  c.animator->SetEnabled(false);
  // A place no clip uses: if the disabled animator still wrote its pose, the arm would return to
  // Run's.
  c.arm->GetTransform().SetLocalPosition({4, 4, 4});
  t.Frames(2);
  EXPECT_EQ(c.Arm(), Vec3(4, 4, 4));
}

}  // namespace
}  // namespace engine
