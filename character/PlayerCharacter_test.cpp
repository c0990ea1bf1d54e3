// Steering from the stick in both schemes, the ground test, jump pads,
// experience, and the floating stick itself.

#include "character/PlayerCharacter.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "character/CharacterTestWorld.h"
#include "character/JumpTrigger.h"
#include "character/UIAnalogStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "world/InteractableTrigger.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;
using testing::CharacterTestWorld;

// A stick held with its press at `kCentre`; the pointer is injected.
struct SteeringWorld : CharacterTestWorld {
  static constexpr Vec2 kCentre{270, 200};

  // A radius of 100 makes offsets easy to read: 50 pixels is half drag, 100 or more is full drag.
  SteeringWorld() {
    stick = &t->CreateObject("Stick").AddComponent<UIAnalogStick>();
    stick->radius = 100;
    character->SetUIAnalogStick(stick);
  }
  // Holds the pointer at centre + offset, pressed on the stick.
  void Hold(Vec2 offset) {
    // The stick's press state is written by hand, so steering can be tested without a canvas to
    // route the press.
    stick->pointerDown = true;
    stick->touchStartPosition = Vec3(kCentre, 0);
    t.Press(kCentre + offset);
  }
  void Lift() {
    // Both sides must let go: the stick's flag governs the drag, while the character reads the
    // release from the pointer.
    stick->pointerDown = false;
    t.Release();
  }
  void Scheme(GameSettings::CameraType type) { settings->cameraType = type; }
  Vec3 Velocity() { return Body().Velocity(); }
  Vec3 Facing() { return character->GetTransform().Forward(); }

  UIAnalogStick* stick = nullptr;
};

TEST(AnalogStick, DragIsZeroWhenTinyOrReleasedAndOfLengthOneBeyondTheRadius) {
  SteeringWorld w;
  struct Case {
    Vec2 offset;
    Vec3 drag;
  };
  // Offsets are divided by the radius of 100 and cut to length one: 50 gives 0.5, 250 down gives
  // -1, and (300, 400), of length 500, gives (0.6, 0.8).
  for (const Case& k : {Case{{0.00005f, 0}, Vec3(0)}, Case{{50, 0}, Vec3(0.5f, 0, 0)},
                        Case{{0, -250}, Vec3(0, -1, 0)}, Case{{300, 400}, Vec3(0.6f, 0.8f, 0)}}) {
    w.Hold(k.offset);
    w.t.Frame();
    const Vec3 drag = w.stick->CurrentDragAmount();
    EXPECT_NEAR(glm::distance(drag, k.drag), 0, 1e-5f) << k.offset.x << "," << k.offset.y;
  }
  w.Lift();
  w.t.Frame();
  EXPECT_EQ(w.stick->CurrentDragAmount(), Vec3(0));
}

TEST(Steering, TopDownFullRightMovesAlongWorldXAndFacesIt) {
  SteeringWorld w;
  w.Scheme(GameSettings::CameraType::TopDown);
  w.Hold({200, 0});
  // Steering uses the ground result of the step before, so a second step makes sure one has
  // steered. The drag is cut from 2 to 1, which gives the top speed of 5.
  w.Steps(2);
  EXPECT_NEAR(w.Velocity().x, 5, 1e-3f);
  EXPECT_NEAR(w.Velocity().z, 0, 1e-3f);
  // Replaced whole before the step: what is left is at most one step's gravity.
  EXPECT_GT(w.Velocity().y, -9.81f * 0.021f);
  EXPECT_GT(w.Facing().x, 0.999f);
}

TEST(Steering, ThirdPersonNeverWalksBackwards) {
  struct Case {
    const char* what;
    Vec2 offset;
    bool turns;
  };
  // Straight down has no drag.x and so no turn. Down and right gives drag (0.7, -0.7): it turns by
  // 0.7, while the backward part is clamped to zero speed.
  for (const Case& k :
       {Case{"straight down", {0, -100}, false}, Case{"down and right", {70, -70}, true}}) {
    SteeringWorld w;
    w.Scheme(GameSettings::CameraType::ThirdPerson);
    w.Hold(k.offset);
    w.Steps(10);
    EXPECT_NEAR(glm::length(w.Velocity()), 0, 0.05f) << k.what;
    // The character starts out facing +Z, so a facing z below 0.999 means that it has turned.
    EXPECT_EQ(w.Facing().z < 0.999f, k.turns) << k.what;
  }
  // Shows that the same scheme does walk when pushed forward, so the zero speeds above come from
  // the clamp.
  SteeringWorld forward;
  forward.Scheme(GameSettings::CameraType::ThirdPerson);
  forward.Hold({0, 100});
  forward.Steps(2);
  EXPECT_NEAR(forward.Velocity().z, 5, 1e-3f);
}

TEST(Steering, LiftingTheFingerStopsDeadAlsoAfterAFrameWithoutAStep) {
  // At 0.01 s a frame, the release frame has no physics step.
  for (float frameTime : {0.02f, 0.01f}) {
    SteeringWorld w;
    w.t.SetFrameTime(frameTime);
    w.Hold({0, 100});
    w.t.Frames(10);
    // Without real speed before the lift, the stop below would prove nothing.
    ASSERT_GT(glm::length(w.Velocity()), 4) << frameTime;
    w.Body().SetVelocity({5, 2, 0});  // a bump: vertical speed goes too
    w.Lift();
    // The release lands in a frame of its own; the next step must see it.
    w.t.Frames(3);
    // The tolerance leaves room for one step of gravity, about 0.2 m/s at 0.02 s.
    EXPECT_NEAR(glm::length(w.Velocity()), 0, 0.3f) << frameTime;
  }
}

TEST(Steering, SwitchedOffUnderAHeldStickItStopsOnTheGroundAndKeepsItsArcInTheAir) {
  SteeringWorld ground;
  ground.Hold({0, 100});
  ground.t.Frames(10);
  ASSERT_GT(glm::length(ground.Velocity()), 4);
  ground.character->SetEnabled(false);  // as a win takes control away
  // The pointer is still held and FixedUpdate no longer steers, so only OnDisable can have stopped
  // the body; the many frames would reveal any sliding.
  ground.t.Frames(30);
  EXPECT_NEAR(glm::length(ground.Velocity()), 0, 0.3f);

  SteeringWorld air;
  air.character->GetTransform().SetPosition({0, 30, 0});
  // Lets the ground test run at 30 m, out of its reach, so that isOnGround is false when the
  // component is switched off.
  air.t.Frames(2);
  air.Body().SetVelocity({3, 0, 0});
  air.character->SetEnabled(false);
  air.t.Frames(2);
  EXPECT_NEAR(air.Velocity().x, 3, 0.1f);
}

TEST(Steering, SpeedAboveTheTopIsCappedSidewaysOnly) {
  SteeringWorld w;
  w.character->GetTransform().SetPosition({0, 5, 0});  // in the air: no steering
  // Sideways speed is 50 and is scaled by 5 / 50 to (3, 4); the unchanged ratio of 0.75 shows that
  // the direction is kept.
  w.Body().SetVelocity({30, 4, 40});
  w.Steps(1);
  const Vec3 v = w.Velocity();
  EXPECT_NEAR(glm::length(Vec2(v.x, v.z)), 5, 1e-3f);
  EXPECT_NEAR(v.x / v.z, 0.75f, 1e-3f);
}

// --- jump pads -------------------------------------------------------------------

struct PadWorld : SteeringWorld {
  JumpTrigger& Pad(float multiplier) {
    // Low and wide around the origin, so a character standing there is inside it from the next
    // step on.
    auto& pad = Volume<JumpTrigger>("Pad", {0, 0.2f, 0}, {3, 0.4f, 3});
    pad.jumpMultiplier = multiplier;
    return pad;
  }
  float RiseOver(int steps) {
    float top = character->GetTransform().Position().y;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      top = std::max(top, character->GetTransform().Position().y);
    }
    // Measures the highest point rather than the last, since the character may have landed again
    // by then.
    return top - kStandingHeight;
  }
};

TEST(JumpPads, ThePadsMultiplierScalesTheImpulse) {
  PadWorld w;
  w.character->jumpForce = 300;
  int jumps = 0;
  w.character->onJump.innerEvent.AddListener([&] { ++jumps; });
  float before = w.Velocity().y;
  w.Pad(2);
  w.Steps(1);  // the entry comes after this step
  EXPECT_EQ(jumps, 1);
  // An impulse of 300 * 2 = 600 changes the speed by 600 / mass; the tolerance covers one step of
  // gravity.
  EXPECT_NEAR(w.Velocity().y - before, 600 / w.character->mass, 0.2f);
  EXPECT_EQ(w.character->numJumpTriggers, 1);
  // Jump cleared the flag after this step's ground test, and no later step has tested again yet.
  EXPECT_FALSE(w.character->IsOnGround());
}

TEST(JumpPads, AHeldStickCancelsTheRiseAndALiftedOneLetsItRunItsArc) {
  PadWorld lifted;
  lifted.Pad(1);
  EXPECT_GT(lifted.RiseOver(60), 1.0f);

  PadWorld held;
  held.Hold({0, 0});  // pressed, no drag: steering keeps replacing the velocity
  held.Pad(1);
  // The launch survives one step, then the ground is found within reach and steering sets the
  // vertical speed back to zero.
  EXPECT_LT(held.RiseOver(60), 0.3f);
}

TEST(JumpPads, NoGroundWithinReachMeansThePadOnlyCounts) {
  PadWorld w;
  w.character->GetTransform().SetPosition({0, 30, 0});
  // Without gravity the character stays at the height of the pads.
  w.Body().useGravity = false;
  w.Steps(1);
  int jumps = 0;
  w.character->onJump.innerEvent.AddListener([&] { ++jumps; });
  w.Volume<JumpTrigger>("HighPad", {0, 30, 0}, {3, 3, 3});
  // Two overlapping pads show that entries are counted, not just flagged.
  w.Volume<JumpTrigger>("OtherPad", {0, 30, 0}, {3, 3, 3});
  w.Steps(1);
  EXPECT_EQ(jumps, 0);
  EXPECT_EQ(w.character->numJumpTriggers, 2);
  // Each pad reaches 1.5 m from its centre, so a move of 20 m leaves both and the count must
  // return to zero.
  w.character->GetTransform().SetPosition({0, 30, 20});
  w.Steps(1);
  EXPECT_EQ(w.character->numJumpTriggers, 0);
}

TEST(GroundTest, SeesGroundWithinTenMetresBelowButNotFarther) {
  struct Case {
    float height;
    bool onGround;
  };
  // The last two heights lie either side of the 10 m reach. The sphere's radius shortens the
  // travel needed, but by too little to bring 11 m within reach.
  for (const Case& k :
       {Case{CharacterTestWorld::kStandingHeight, true}, Case{9, true}, Case{11, false}}) {
    CharacterTestWorld w;
    // Keeps the character at the height under test while the steps run.
    w.Body().useGravity = false;
    w.character->GetTransform().SetPosition({0, k.height, 0});
    w.Steps(2);
    EXPECT_EQ(w.character->IsOnGround(), k.onGround) << k.height;
  }
}

// --- experience, volumes ---------------------------------------------------------

TEST(Experience, BlocksBuildingsAndLandGiveItAndItIsStoredAtOnce) {
  CharacterTestWorld w;
  std::vector<int> totals;
  w.events->onPlayerXPUpdated.innerEvent.AddListener([&](int xp) { totals.push_back(xp); });
  // Ignored without an event, which is why the first total recorded below is 6.
  w.character->AddXP(-5);
  w.character->AddWood(3);                 // 2 each
  w.character->AddRocks(1);                // 2
  w.events->onBuildingCompleted.Invoke();  // 30
  w.events->onLandUnlocked.Invoke();       // 40
  // Running totals: 3 * 2 = 6, then 2 more is 8, 30 more is 38 and 40 more is 78.
  EXPECT_EQ(totals, (std::vector<int>{6, 8, 38, 78}));
  EXPECT_EQ(w.save->CurrentPlayerXP(), 78);
}

TEST(Experience, StopsAtTheIntLimit) {
  CharacterTestWorld w;
  // Only 10 short of the limit, so the 40 for land must stop at it.
  w.character->currentXP = std::numeric_limits<int>::max() - 10;
  w.events->onLandUnlocked.Invoke();  // 40
  EXPECT_EQ(w.character->currentXP, std::numeric_limits<int>::max());
  w.character->currentXP = 0;
  // Here the product of 3 and the limit overflows, which tests the multiplication apart from the
  // sum.
  w.settings->playerXPPerResourceChunk = std::numeric_limits<int>::max();
  w.character->AddWood(3);
  EXPECT_EQ(w.save->CurrentPlayerXP(), std::numeric_limits<int>::max());
}

TEST(Experience, RestoredBlocksGiveExperienceAgainAtTheLevelStart) {
  CharacterTestWorld w;
  w.save->SetCurrentPlayerXP(10);
  w.save->SetCurrentWood(4);
  w.save->SetCurrentRock(1);
  // Called by hand to replay a level start with the values just saved; it resets the running total
  // first.
  w.character->Start();
  EXPECT_EQ(w.character->currentXP, 10 + 5 * 2);
}

TEST(PlayerVolumes, InteractableVolumesAreAnnouncedOnEntryAndExit) {
  CharacterTestWorld w;
  std::vector<std::string> seen;
  auto& trigger = w.Volume<InteractableTrigger>("Lamp", {0, 1, 0}, {3, 3, 3});
  // Comparing addresses proves that the event carries this very trigger; another one would be
  // recorded as "?".
  w.character->onInteractableTriggerEntered.innerEvent.AddListener(
      [&](InteractableTrigger* t) { seen.push_back(t == &trigger ? "in" : "?"); });
  w.character->onInteractableTriggerExited.innerEvent.AddListener(
      [&](InteractableTrigger* t) { seen.push_back(t == &trigger ? "out" : "?"); });
  w.Steps(1);
  // Well outside the volume, which ends 1.5 m from the origin.
  w.MoveTo(10, 0);
  w.Steps(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"in", "out"}));
}

// --- the floating stick on a canvas ----------------------------------------------

struct StickOnCanvas {
  StickOnCanvas() {
    // Presses reach this stick through the UI, unlike in SteeringWorld, where its state is set by
    // hand.
    t->AddModule<engine::UiModule>();
    auto root = engine::Object::Create("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::Object& area = root->AddChild("StickArea");
    auto& r = area.AddComponent<engine::UiRect>();
    // The anchors span the full width and the lower half of the canvas; with no extra size, that
    // is the area that takes presses.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0.5f};
    r.sizeDelta = {0, 0};
    engine::Object& base = area.AddChild("Base");
    base.AddComponent<engine::UiRect>().sizeDelta = {160, 160};
    // Neither picture takes pointer hits, so a press on the base or knob still reaches the area
    // behind them.
    base.AddComponent<engine::UiImage>().raycastTarget = false;
    engine::Object& knob = base.AddChild("Knob");
    knob.AddComponent<engine::UiRect>().sizeDelta = {70, 70};
    knob.AddComponent<engine::UiImage>().raycastTarget = false;
    stick = &area.AddComponent<UIAnalogStick>();
    stick->radius = 80;
    stick->bgImage = &base;
    stick->analogStickImage = &knob;
    // Only the owning pointer moves; the objects stay where they are, so the stick and its image
    // references remain valid.
    t->AddToScene(std::move(root));
    t.Frame();
  }
  engine::UiRect& Rect(engine::Object* o) { return *o->GetComponent<engine::UiRect>(); }
  float Off(engine::Object* o, Vec2 p) { return glm::distance(Rect(o).ScreenPosition(), p); }

  engine::testing::TestRuntime t;
  UIAnalogStick* stick = nullptr;
};

TEST(AnalogStickOnCanvas, EachPressOnTheAreaBringsTheBaseThereAndTheKnobFollows) {
  StickOnCanvas s;
  EXPECT_FALSE(s.stick->bgImage->ActiveSelf());
  // The second press, far from the first, shows that the base moves to each press instead of
  // staying where it first appeared.
  for (Vec2 press : {Vec2(100, 100), Vec2(450, 400)}) {
    s.t.Press(press);
    s.t.Frame();
    ASSERT_TRUE(s.stick->pointerDown) << press.x;
    EXPECT_TRUE(s.stick->bgImage->ActiveSelf());
    EXPECT_LT(s.Off(s.stick->bgImage.Get(), press), 0.01f) << press.x;
    s.t.Press(press + Vec2(0, 200));  // beyond the radius: the knob stops at it
    s.t.Frame();
    // Pulled 200 up with a radius of 80, the knob stops 80 above the press.
    EXPECT_LT(s.Off(s.stick->analogStickImage.Get(), press + Vec2(0, 80)), 0.01f) << press.x;
    EXPECT_NEAR(glm::length(s.stick->CurrentDragAmount()), 1, 1e-5f);
    s.t.Release();
    s.t.Frame();
    EXPECT_FALSE(s.stick->pointerDown);
    EXPECT_FALSE(s.stick->bgImage->ActiveSelf());
  }
}

}  // namespace
}  // namespace vorn
