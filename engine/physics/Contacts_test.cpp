// Trigger and collision callbacks: which pairs meet, the exact sequence over
// steps, and what happens when colliders leave the simulation.
#include <algorithm>
#include <functional>

#include "engine/physics/PhysicsTestScene.h"

namespace engine::physics_test {
namespace {

using Lines = std::vector<std::string>;

// One frame of a case: the edit in before is made first, then the frame runs, and expected must
// equal all the lines logged since the previous step, in order.
struct Step {
  std::function<void(Object& a, Object& b)> before;  // may be empty
  Lines expected;
};

// A is placed at the origin and B at x = 0.5, both unit boxes, so every case starts with the pair
// overlapping by half a unit. The name becomes part of the test's name, so it has to be unique and
// free of spaces.
struct TriggerCase {
  const char* name;
  Body bodyA;
  bool triggerA;
  Body bodyB;
  bool triggerB;
  std::vector<Step> steps;
};

// At x = 10 B's box spans 9.5 to 10.5, well clear of A's, which ends at 0.5.
void MoveAway(Object&, Object& b) {
  b.GetTransform().SetPosition({10, 0, 0});
}

// Each meeting logs one line per receiver. The comparison is of whole lists, so A's line has to
// come before B's.
const Lines kEnter = {"A:enter B", "B:enter A"};
const Lines kStay = {"A:stay B", "B:stay A"};
const Lines kExit = {"A:exit B", "B:exit A"};

class TriggerTable : public PhysicsScene, public ::testing::WithParamInterface<TriggerCase> {};

// Without gravity a dynamic B stays where it was put, so only a step's own edit can end the
// overlap. Take empties the log, which keeps the lines of one step out of the next.
TEST_P(TriggerTable, GivesTheExactSequenceOfCallbacks) {
  const TriggerCase& c = GetParam();
  world.SetGravity(Vec3(0));
  Object& a = Make("A", {0, 0, 0}, c.bodyA, c.triggerA);
  Object& b = Make("B", {0.5f, 0, 0}, c.bodyB, c.triggerB);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    if (c.steps[i].before) c.steps[i].before(a, b);
    t.Frame();
    EXPECT_EQ(Take(), c.steps[i].expected) << "step " << i;
  }
}

// In a step the first braces are the edit and the second the lines, so {{}, {}} means no edit and
// silence. A pair with a trigger is heard only if one side has a body. Moving apart gives an exit,
// but turning off a collider or its object ends the pair silently, and turning it on again starts
// with a new enter, not a stay. Disabling the ContactLog component itself does not stop its
// callbacks.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerTable,
    ::testing::Values(
        TriggerCase{"TriggerVsDynamic",
                    Body::None,
                    true,
                    Body::Dynamic,
                    false,
                    {{{}, kEnter}, {{}, kStay}, {{}, kStay}, {MoveAway, kExit}, {{}, {}}}},
        TriggerCase{"TriggerVsKinematic",
                    Body::None,
                    true,
                    Body::Kinematic,
                    false,
                    {{{}, kEnter}, {{}, kStay}, {MoveAway, kExit}, {{}, {}}}},
        TriggerCase{"KinematicTriggerVsStatic",
                    Body::Kinematic,
                    true,
                    Body::None,
                    false,
                    {{{}, kEnter}, {{}, kStay}}},
        TriggerCase{
            "StaticTriggerVsStatic", Body::None, true, Body::None, false, {{{}, {}}, {{}, {}}}},
        TriggerCase{"StaticTriggerVsStaticTrigger",
                    Body::None,
                    true,
                    Body::None,
                    true,
                    {{{}, {}}, {{}, {}}}},
        TriggerCase{"TwoTriggersOneOnABody",
                    Body::None,
                    true,
                    Body::Kinematic,
                    true,
                    {{{}, kEnter}, {{}, kStay}, {MoveAway, kExit}}},
        TriggerCase{
            "DisabledComponentStillCalled",
            Body::None,
            true,
            Body::Dynamic,
            false,
            {{[](Object&, Object& b) { b.GetComponent<ContactLog>()->SetEnabled(false); }, kEnter},
             {{}, kStay}}},
        TriggerCase{
            "ColliderDisabledInsideThenEnabled",
            Body::None,
            true,
            Body::Dynamic,
            false,
            {{{}, kEnter},
             {[](Object&, Object& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }, {}},
             {{}, {}},
             {[](Object&, Object& b) { b.GetComponent<BoxCollider>()->SetEnabled(true); }, kEnter},
             {{}, kStay}}},
        TriggerCase{
            "TriggerDisabledInside",
            Body::None,
            true,
            Body::Dynamic,
            false,
            {{{}, kEnter},
             {[](Object& a, Object&) { a.GetComponent<BoxCollider>()->SetEnabled(false); }, {}},
             {{}, {}}}},
        TriggerCase{"ObjectDeactivatedInsideThenActivated",
                    Body::None,
                    true,
                    Body::Dynamic,
                    false,
                    {{{}, kEnter},
                     {[](Object&, Object& b) { b.SetActive(false); }, {}},
                     {{}, {}},
                     {[](Object&, Object& b) { b.SetActive(true); }, kEnter}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A destroyed object leaves silently, like a disabled one: the surviving trigger is not told of an
// exit either.
TEST_F(PhysicsScene, DestroyedObjectInsideATriggerGetsNoExit) {
  world.SetGravity(Vec3(0));
  Make("A", {0, 0, 0}, Body::None, true);
  Object& b = Make("B", {0.5f, 0, 0}, Body::Dynamic);
  t.Frame();
  EXPECT_EQ(Take(), kEnter);
  t->Destroy(b);
  t.Frame();  // destruction is carried out at the end of the frame
  EXPECT_EQ(Take(), kStay);
  t.Frames(3);
  EXPECT_EQ(Take(), Lines{});
}

// A callback that destroys and disables what it touches must not break the
// delivery of the rest of the snapshot.
class Eater : public Component {
  ENGINE_COMPONENT(Eater)
 public:
  // Turning off the collider and the own object happens in the middle of delivery, while the
  // destruction waits for the end of the frame.
  void OnTriggerEnter(Collider& other) override {
    other.SetEnabled(false);
    GetRuntime().Destroy(other.GetObject());
    GetObject().SetActive(false);
  }
};

// B spans x from 0 to 1 and C from -1.1 to -0.1, so both overlap A but not each other. There is no
// "A:enter C" because A is already inactive when that callback would be due.
TEST_F(PhysicsScene, CallbacksMayDisableAndDestroyWhatTheyTouch) {
  world.SetGravity(Vec3(0));
  Object& eater = Make("A", {0, 0, 0}, Body::None, true);
  // Added after the log that Make put on A: the expected "A:enter B" needs the log to hear of B
  // before this component acts.
  eater.AddComponent<Eater>();
  // A Ref rather than a plain reference, because B is destroyed during the test and the last check
  // asks whether the handle has become empty.
  Ref<Object> b = Make("B", {0.5f, 0, 0}, Body::Dynamic);
  Make("C", {-0.6f, 0, 0}, Body::Dynamic);
  t.Frame();
  // A's log ran before its Eater turned A off; B and C still hear of A.
  EXPECT_EQ(Take(), (Lines{"A:enter B", "B:enter A", "C:enter A"}));
  t.Frames(3);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_FALSE(b);
}

// Keeps plain values from the latest collision, so that the test can look at them after the frames
// have run.
class Seen : public Component {
  ENGINE_COMPONENT(Seen)
 public:
  Vec3 normal{0}, relative{0};
  std::string other;
  void OnCollisionEnter(Collision& c) override {
    normal = c.contacts.empty() ? Vec3(0) : c.contacts[0].normal;
    relative = c.relativeVelocity;
    other = c.GetObject() ? c.GetObject()->Name() : "";
  }
};

// The facing sides start 3 units apart and close at 10 units a second, 0.2 per frame, so they meet
// after about 15 of the 40 frames. Resting against each other adds no lines, as ContactLog does
// not record collision stays.
TEST_F(PhysicsScene, TwoDynamicBodiesCollideOnceWithContactsSeenFromEachSide) {
  world.SetGravity(Vec3(0));
  Object& a = Make("A", {-2, 0, 0}, Body::Dynamic);
  Object& b = Make("B", {2, 0, 0}, Body::Dynamic);
  auto& seenA = a.AddComponent<Seen>();
  a.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  b.GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
  t.Frames(40);
  EXPECT_EQ(Take(), (Lines{"A:hit B", "B:hit A"}));
  EXPECT_EQ(seenA.other, "B");
  EXPECT_NEAR(seenA.normal.x, -1, 1e-3);  // from B towards A
  // The relative velocity is the receiver's own minus the other's: 5 - (-5) = 10.
  EXPECT_NEAR(seenA.relative.x, 10, 0.5);
  // Pushed apart: the pair ends with an exit.
  a.GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
  b.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  t.Frames(10);
  EXPECT_EQ(Take(), (Lines{"A:unhit B", "B:unhit A"}));
}

// Sleep must not end a trigger pair or hide a new one. Zone spans 3 units around the box, while
// Gate waits at x = 10, out of reach.
TEST_F(PhysicsScene, ASleepingBodyStaysInItsTriggerAndMeetsOneMovedOntoIt) {
  Ground();
  Object& box = Make("Box", {0, 0.5f, 0}, Body::Dynamic);
  Make("Zone", {0, 0.5f, 0}, Body::None, true, Vec3(3));
  Object& gate = Make("Gate", {10, 0.5f, 0}, Body::None, true);
  const Rigidbody& body = *box.GetComponent<Rigidbody>();
  // Gives the box up to 500 frames, 10 seconds of simulated time, to fall asleep, and stops as
  // soon as it does.
  for (int i = 0; i < 500 && !body.IsSleeping(); ++i)
    t.Frame();
  ASSERT_TRUE(body.IsSleeping());
  // Throws away the lines from settling, so that the next check sees one frame only.
  Take();
  // Zone and Gate log their own lines too, so these checks look for single lines and leave the
  // order open.
  auto has = [](const std::vector<std::string>& got, const std::string& line) {
    return std::find(got.begin(), got.end(), line) != got.end();
  };
  t.Frame();
  EXPECT_TRUE(has(Take(), "Box:stay Zone"));
  // Gate has no body and the box is asleep, so the new pair can only come from this move being
  // noticed.
  gate.GetTransform().SetPosition({0, 0.5f, 0});
  t.Frame();
  const std::vector<std::string> got = Take();
  EXPECT_TRUE(has(got, "Box:enter Gate"));
  EXPECT_TRUE(has(got, "Box:stay Zone"));
}

// All three boxes overlap one another, which covers static against kinematic as well as kinematic
// against kinematic. Neither kind of pair has a dynamic side, so nothing is logged.
TEST_F(PhysicsScene, SolidStaticAndKinematicPairsDoNotCollide) {
  world.SetGravity(Vec3(0));
  Make("A", {0, 0, 0}, Body::None);
  Make("B", {0.5f, 0, 0}, Body::Kinematic);
  Make("C", {0, 0.5f, 0}, Body::Kinematic);
  t.Frames(3);
  EXPECT_EQ(Take(), Lines{});
}

// The body sits on Player and the collider on its child Feet. Zone hears once, of the object that
// holds the collider, while on the other side Feet is called first and then Player.
TEST_F(PhysicsScene, TriggerOnAChildOfABodyCallsBothItsObjectAndTheBodyObject) {
  world.SetGravity(Vec3(0));
  Make("Zone", {0, 0, 0}, Body::None, true);
  Object& player = t->CreateObject("Player");
  player.GetTransform().SetPosition({10, 0, 0});
  player.AddComponent<Rigidbody>();
  player.AddComponent<ContactLog>().lines = &lines;
  Object& feet = player.AddChild("Feet");
  feet.AddComponent<SphereCollider>().isTrigger = true;
  feet.AddComponent<ContactLog>().lines = &lines;
  // The first frame, with the player 10 units away, shows that nothing is reported before the
  // move.
  t.Frame();
  EXPECT_EQ(Take(), Lines{});
  player.GetTransform().SetPosition({0.5f, 0, 0});
  t.Frame();
  EXPECT_EQ(Take(), (Lines{"Zone:enter Feet", "Feet:enter Zone", "Player:enter Zone"}));
}

}  // namespace
}  // namespace engine::physics_test
