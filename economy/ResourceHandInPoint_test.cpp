// Hand-in points and the goal on real physics: pace on real time, the order
// of payment, completion, swelling, the inert free price, and the fixes for
// a doubled enter, a factor of 1 and a lost level.

#include "economy/ResourceHandInPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameFlow.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/HandInTestWorld.h"
#include "engine/log/Log.h"

namespace vorn {
namespace {

using testing::HandInTestWorld;
using testing::kPointX;
using testing::Record;
using testing::Types;
using RT = ResourceHandInPoint::ResourceType;
using Lines = std::vector<std::string>;

// A concrete point that adds a completion listener after the base's set-up,
// as every subclass does.
class ProbePoint : public ResourceHandInPoint {
  // Completing the price calls OnComplete, and the log then shows which of the base's completion
  // steps had already run.
  ENGINE_COMPONENT(ProbePoint)

 public:
  void Awake() override {
    // The base's set-up has to come first: listeners run in the order they were added, and a free
    // price throws here, so the line below is then not reached.
    ResourceHandInPoint::Awake();
    onHandInComplete.AddListener({this, &ProbePoint::OnComplete});
  }
  void OnComplete() {
    // Records the canvas state at the moment of the call; "off" proves that the base's canvas
    // switch ran before this listener.
    log.push_back(std::string("subclass, canvas ") +
                  (requirementUis.Canvas()->Enabled() ? "on" : "off"));
  }
  Lines log;
};

// The arguments go money, wood, rock, while units are taken money, rock, wood, so Price(0, 3, 2)
// is paid with its two rock first.
ResourceCollection Price(int money, int wood, int rock) {
  ResourceCollection c;
  c.Money = money;
  c.Wood = wood;
  c.Rock = rock;
  return c;
}

// Reads the label texts and not the stored amounts, so a test using it also covers the writing of
// the remaining price to the canvas.
std::string Labels(const ResourceHandInPoint& p) {
  return p.requirementUis.MoneyNeeded()->text + " money, " + p.requirementUis.WoodNeeded()->text +
         " wood, " + p.requirementUis.RockNeeded()->text + " rock";
}

TEST(ResourceCollection, ComparesByValueAndSatisfiesEachAmount) {
  ResourceCollection a = Price(1, 2, 3);
  ResourceCollection b = Price(1, 2, 3);
  ResourceHandInPoint::ResourceRequirements r;
  r.Money = 1;
  r.Wood = 2;
  r.Rock = 3;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == r);
  EXPECT_FALSE(a.Equals(nullptr));
  // Both sides total 6, so this fails if equality ever compares totals in place of the single
  // amounts.
  EXPECT_TRUE(a != Price(1, 3, 2));
  EXPECT_EQ(a.Total(), 6);
  EXPECT_TRUE(a.Satisfies(Price(1, 2, 0)));
  // The total of 6 would cover 4, but the 3 rock do not: each amount has to suffice on its own.
  EXPECT_FALSE(a.Satisfies(Price(0, 0, 4)));
}

// Price 3 wood, 2 rock over 2.5 s: a unit every 0.5 s of real time, whatever
// the time scale; all the rock before the first wood; the first unit one
// frame after entering; completion in the fifth paying tick.
class HandInPace : public ::testing::TestWithParam<float> {};

TEST_P(HandInPace, TakesRockThenWoodEveryHalfSecondOfRealTimeAndCompletesOnTheFifth) {
  HandInTestWorld w;
  w.Carry(0, 5, 5);
  auto& p = w.Point<ProbePoint>(Price(0, 3, 2));
  // At time scale 0.1 an interval of 0.5 s in scaled time would last 5 real seconds, and the 3 s
  // run below would see only the first unit.
  w.t->GetTime().timeScale = GetParam();
  Types paid;
  std::vector<double> at;
  p.onResourcePaid.innerEvent.AddListener([&](RT type) {
    paid.push_back(type);
    at.push_back(w.Now());
  });
  int completions = 0;
  p.onHandInComplete.innerEvent.AddListener([&] { ++completions; });

  p.StartHandingIn();
  const double entered = w.Now();
  w.t.Frame();
  // Stops the test here if nothing was paid, before the timing checks index into the list.
  ASSERT_EQ(paid.size(), 1u);
  // Four units are left at 0.5 s each, so about 2 s would do; the spare second would reveal a
  // sixth unit or a second completion.
  w.RunReal(3);

  EXPECT_EQ(paid, (Types{RT::Rock, RT::Rock, RT::Wood, RT::Wood, RT::Wood}));
  ASSERT_EQ(at.size(), 5u);
  EXPECT_NEAR(at[0] - entered, 1.0 / 60, 1e-6);
  // A wait can end only on a frame, so each gap may be off by up to one frame of 1/60 s.
  for (size_t i = 1; i < at.size(); ++i)
    EXPECT_NEAR(at[i] - at[i - 1], 0.5, 1.0 / 60 + 1e-6) << "unit " << i;
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(p.log, Lines{"subclass, canvas off"});
  // The character started with 5 of each: 5 - 3 leaves 2 wood and 5 - 2 leaves 3 rock.
  EXPECT_EQ(w.character->CurrentWoodAmount(), 2);
  EXPECT_EQ(w.character->CurrentRockAmount(), 3);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, HandInPace, ::testing::Values(1.0f, 0.1f));

TEST(HandInPoint, ShortOfResourcesReportsTheStopAndShowsWhatIsStillNeeded) {
  HandInTestWorld w;
  // One rock short of the price of 2, so the point takes that rock, moves on to the 3 wood and
  // finds nothing to take on the fifth tick.
  w.Carry(0, 5, 1);
  auto& p = w.Point<ProbePoint>(Price(0, 3, 2));
  Types paid;
  std::vector<bool> status;
  std::vector<bool> handingInWhilePaid;
  Record(p.onResourcePaid, paid);
  Record(p.onHandingInStatusChanged, status);
  p.onResourcePaid.innerEvent.AddListener(
      [&](RT) { handingInWhilePaid.push_back(p.IsHandingIn()); });

  p.StartHandingIn();
  w.RunReal(2.3f);  // five ticks

  EXPECT_EQ(paid, (Types{RT::Rock, RT::Wood, RT::Wood, RT::Wood}));
  // Only changes are reported: four paying ticks in a row give a single true, and the empty fifth
  // tick gives the false.
  EXPECT_EQ(status, (std::vector<bool>{true, false}));
  // The flag has to be set already when the listeners of a paid unit run, since subclasses ask for
  // it there.
  EXPECT_EQ(handingInWhilePaid, (std::vector<bool>(4, true)));
  EXPECT_FALSE(p.IsHandingIn());
  EXPECT_EQ(Labels(p), "0 money, 0 wood, 1 rock");
  EXPECT_TRUE(p.requirementUis.Canvas()->Enabled());
  // Four of five units are paid, so the completion listener must not have run.
  EXPECT_TRUE(p.log.empty());
}

TEST(HandInPoint, MoneyIsTakenBeforeAnyBlock) {
  HandInTestWorld w;
  w.Carry(5, 5, 5);
  auto& p = w.Point<ProbePoint>(Price(2, 1, 1));
  Types paid;
  Record(p.onResourcePaid, paid);
  p.StartHandingIn();
  // Four units over 2.5 s come every 0.625 s, so the last one falls at about 1.9 s.
  w.RunReal(2.6f);
  EXPECT_EQ(paid, (Types{RT::Money, RT::Money, RT::Rock, RT::Wood}));
  EXPECT_EQ(w.character->Money(), 3);
}

TEST(HandInPoint, LeavingKeepsWhatWasPaidAndReenteringContinuesThroughTheRelay) {
  HandInTestWorld w;
  w.Carry(0, 5, 5);
  auto& p = w.Point<ProbePoint>(Price(0, 3, 2));
  Types paid;
  Lines events;
  Record(p.onResourcePaid, paid);
  p.onHandInEnter.innerEvent.AddListener([&] { events.push_back("enter"); });
  p.onHandInExit.innerEvent.AddListener([&] { events.push_back("exit"); });

  w.Enter();
  // Long enough for the unit of the first frame and the one 0.5 s later, but not for a third.
  w.RunReal(0.6f);
  ASSERT_EQ(paid.size(), 2u);
  w.Leave();
  w.RunReal(2);
  EXPECT_EQ(paid.size(), 2u);
  // Leaving neither refunds the two rock nor resets the labels; only the wood is still owed.
  EXPECT_EQ(Labels(p), "0 money, 3 wood, 0 rock");

  w.Enter();
  // The three wood left need one frame and two intervals, a little over 1 s.
  w.RunReal(1.2f);
  EXPECT_EQ(paid, (Types{RT::Rock, RT::Rock, RT::Wood, RT::Wood, RT::Wood}));
  EXPECT_EQ(Labels(p), "0 money, 0 wood, 0 rock");
  // Completion stops handing in; the character leaving stops it once more.
  w.Leave();
  EXPECT_EQ(events, (Lines{"enter", "exit", "enter", "exit", "exit"}));
}

// Fixes the order within the completing tick: the unit reports true, then StopHandingIn reports
// false and raises the exit while the canvas is still on, and only then is the canvas switched
// off.
TEST(HandInPoint, CompletionReportsTheStopThenTheExitThenHidesTheCanvasBeforeSubclasses) {
  HandInTestWorld w;
  w.Carry(0, 1, 0);
  auto& p = w.Point<ProbePoint>(Price(0, 1, 0));
  p.onHandingInStatusChanged.innerEvent.AddListener(
      [&](bool s) { p.log.push_back(s ? "status true" : "status false"); });
  p.onHandInExit.innerEvent.AddListener([&] {
    p.log.push_back(std::string("exit, canvas ") +
                    (p.requirementUis.Canvas()->Enabled() ? "on" : "off"));
  });
  p.StartHandingIn();
  // One frame is enough, because the only unit is taken in the first paying tick and completes the
  // price in that same tick.
  w.t.Frame();
  EXPECT_EQ(p.log,
            (Lines{"status true", "status false", "exit, canvas on", "subclass, canvas off"}));
}

TEST(HandInPoint, AFreePriceIsReportedAndThePointNeverReacts) {
  // Empties the log first, so that the message found below can come only from this test's point.
  engine::Log::Clear();
  HandInTestWorld w;
  w.Carry(5, 5, 5);
  auto& p = w.Point<ProbePoint>(Price(0, 0, 0));
  EXPECT_TRUE(engine::Log::Contains(ResourceHandInPoint::kFreePriceError));
  EXPECT_FALSE(p.IsSetUp());
  int raised = 0;
  p.onHandInEnter.innerEvent.AddListener([&] { ++raised; });
  p.onHandInExit.innerEvent.AddListener([&] { ++raised; });
  w.Enter();
  w.RunReal(1);
  w.Leave();
  // Calls the point directly as well, so that both ways in, the relay and a plain call, are shown
  // to do nothing.
  p.StartHandingIn();
  w.RunReal(1);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(w.character->Money(), 5);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 5);
}

// The goal hears the player both in its own volume and through its relay: the
// two starts must leave one payment routine, at the hand-in pace, that ends
// when the character leaves.
TEST(GameStateHandInTrigger, BothEntriesPayAtOnePaceAndLeavingStopsPayingAndPayingInFullWins) {
  HandInTestWorld w;
  w.Carry(0, 10, 0);
  auto& goal = w.Point<GameStateHandInTrigger>(Price(0, 5, 0), [](GameStateHandInTrigger& g) {
    // The goal's own volume, besides the trigger group's relay, so that one step inside reports
    // the character twice.
    auto& own = g.GetObject().AddComponent<engine::BoxCollider>();
    own.size = {3, 3, 3};
    own.isTrigger = true;
  });
  std::vector<double> at;
  goal.onResourcePaid.innerEvent.AddListener([&](RT) { at.push_back(w.Now()); });
  int enters = 0;
  goal.onHandInEnter.innerEvent.AddListener([&] { ++enters; });

  w.Enter();
  EXPECT_EQ(enters, 2);
  // Kept as a copy so that the checks after leaving cover the routine that was paying then as well
  // as whatever handle the goal holds by that time.
  const engine::RoutineHandle firstPayment = goal.handingInRoutine;
  w.RunReal(0.6f);
  ASSERT_EQ(at.size(), 2u);
  // Two payment routines side by side would take two units per interval and bring this gap well
  // below 0.5 s.
  EXPECT_NEAR(at[1] - at[0], 0.5, 1.0 / 60 + 1e-6);
  w.Leave();
  EXPECT_FALSE(w.t->IsRunning(firstPayment));
  EXPECT_FALSE(w.t->IsRunning(goal.handingInRoutine));
  EXPECT_EQ(w.t->RoutineCount(), 1u);  // one shrinking, though both paths reported the leave
  w.RunReal(1.5f);
  EXPECT_EQ(at.size(), 2u);
  EXPECT_FALSE(w.won->Enabled());

  w.Enter();
  w.RunReal(1.6f);
  // Two units were paid before leaving, and the remaining three fit into 1.6 s: one frame and two
  // intervals of 0.5 s.
  EXPECT_EQ(at.size(), 5u);
  EXPECT_TRUE(w.won->Enabled());
}

// Death inside the volume sends no leave; a lost level must not be won.
TEST(GameStateHandInTrigger, ALostLevelTakesNothingAndCannotBeWon) {
  HandInTestWorld w;
  w.Carry(0, 10, 0);
  auto& goal = w.Point<GameStateHandInTrigger>(Price(0, 1, 0));
  w.t.Frame();  // its first frame
  GameFlow::SceneInstance()->EnterLostState("You drowned!");
  // The character carries 10 wood against a price of 1, so only the lost state can keep this call
  // from taking a unit and winning.
  goal.StartHandingIn();
  w.RunReal(2);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 10);
  EXPECT_FALSE(w.won->Enabled());
}

TEST(HandInPoint, SwellingResumesFromTheCurrentScaleWithItsOwnFormulaEachWay) {
  HandInTestWorld w;
  // With nothing to pay with, the price cannot complete, which would stop handing in and start the
  // shrinking in the middle of the swelling.
  w.Carry(0, 0, 0);
  auto& p = w.Point<ProbePoint>(Price(0, 1, 0), [](ProbePoint& q) {
    q.requirementUis.magnificationUiFactor = 2;
    q.requirementUis.magnificationUpTime = 1;
    q.requirementUis.magnificationDownTime = 1;
    q.requirementUis.scaleTrigger = true;
    q.requirementUis.magnificationTriggerFactor = 3;
  });
  engine::Transform& canvas = p.requirementUis.Canvas()->GetTransform();
  engine::Transform& group = p.triggerGroup->GetTransform();

  p.StartHandingIn();
  w.RunReal(0.5f);
  // Half of the one second up gives 1 + (2 - 1) x 0.5 = 1.5 for the canvas and 1 + (3 - 1) x 0.5 =
  // 2 for the trigger group.
  EXPECT_NEAR(canvas.LocalScale().x, 1.5f, 0.02f);
  EXPECT_NEAR(group.LocalScale().x, 2.0f, 0.04f);

  // Shrinking starts at progress 1 - |1.5| / |2| = 0.25: the canvas first
  // jumps up to 1.75, it does not mirror the swelling.
  p.StopHandingIn();
  w.t.Frame();
  EXPECT_NEAR(canvas.LocalScale().x, 1.75f, 0.04f);
  w.RunReal(0.25f);
  const float shrunk = canvas.LocalScale().x;
  // Another quarter second takes the progress from 0.25 to 0.5, and 2 - 1 x 0.5 = 1.5.
  EXPECT_NEAR(shrunk, 1.5f, 0.05f);

  // Swelling again continues from where the canvas is.
  p.StartHandingIn();
  w.t.Frame();
  EXPECT_NEAR(canvas.LocalScale().x, shrunk, 0.04f);
  // About half of the swelling is left, so one second runs past its end and the scales must stop
  // exactly at their magnified values.
  w.RunReal(1);
  EXPECT_FLOAT_EQ(canvas.LocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(group.LocalScale().x, 3.0f);
  EXPECT_FALSE(p.scalingUpRoutine);

  p.StopHandingIn();
  // From the full scale the shrinking starts at progress 1 - 2 / 2 = 0 and needs its whole second.
  w.RunReal(1.2f);
  EXPECT_FLOAT_EQ(canvas.LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group.LocalScale().x, 1.0f);
  EXPECT_FALSE(p.scalingDownRoutine);
}

// The default factor 1 with swelling on would start the clock at 0 / 0.
TEST(HandInPoint, AFactorOfOneKeepsTheCanvasScaleAndTheSwellingEnds) {
  HandInTestWorld w;
  auto& p = w.Point<ProbePoint>(Price(0, 1, 0), [](ProbePoint& q) {
    q.requirementUis.magnificationUpTime = 0.5f;
    q.requirementUis.magnificationDownTime = 0.5f;
  });
  p.StartHandingIn();
  w.RunReal(1);
  const engine::Vec3 scale = p.requirementUis.Canvas()->GetTransform().LocalScale();
  // A clock started at 0 / 0 is not a number and would carry over into the scale, which this
  // catches.
  EXPECT_TRUE(std::isfinite(scale.x));
  EXPECT_FLOAT_EQ(scale.x, 1.0f);
  EXPECT_FALSE(p.scalingUpRoutine);
}

TEST(HandInPoint, EveryVisiblePaidUnitFliesAnItemOfItsTypeToTheTargetAndVanishes) {
  auto settings = testing::HandInSettings();
  // The templates are declared before the world and so outlive it; the settings are given plain
  // pointers to them.
  auto wood = engine::Object::Create("WoodItem");
  auto rock = engine::Object::Create("RockItem");
  settings->worldItemTemplates.wood = wood.get();
  settings->worldItemTemplates.rock = rock.get();
  HandInTestWorld w(settings);
  w.Carry(0, 2, 1);
  auto& p =
      w.Point<ProbePoint>(Price(0, 2, 1), [](ProbePoint& q) { q.resourceTransferVisible = true; });
  // The set-up lambda names no target, and the point's own object serves as one.
  EXPECT_EQ(p.resourceJumpTarget.Get(), &p.GetObject());

  // Matches part of the name, so a copy still counts if its name adds something to the template's.
  auto count = [&](std::string_view name) {
    int n = 0;
    for (const auto& root : w.t->Roots())
      n += root->Name().find(name) != std::string::npos ? 1 : 0;
    return n;
  };
  p.StartHandingIn();
  w.t.Frame();
  EXPECT_EQ(count("RockItem"), 1);
  w.RunReal(0.6f);  // a flight takes 0.9 x 0.5 s; a unit every 2.5 / 3 s
  EXPECT_EQ(count("RockItem"), 0);
  EXPECT_EQ(count("WoodItem"), 0);
  // The second unit, a wood, leaves at about 0.85 s and flies 0.45 s, so at 1 s it is still in the
  // air.
  w.RunReal(0.4f);
  EXPECT_EQ(count("WoodItem"), 1);
  w.RunReal(2);
  EXPECT_EQ(count("WoodItem"), 0);
  EXPECT_EQ(count("RockItem"), 0);
}

}  // namespace
}  // namespace vorn
