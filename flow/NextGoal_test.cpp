// What the guide points to on the shipped levels 1 to 5 at moments of play:
// the start, the first plot on the way paid for by the backpack, with that
// plot paid, short of a price, and at the end.

#include "flow/NextGoal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveDataManager.h"
#include "economy/DissolvableObject.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/ShippedLevelTest.h"
#include "economy/UnlockableLand.h"
#include "level/LevelGenerator.h"
#include "level/Route.h"

namespace vorn {
namespace {

struct NextGoalLevel : testing::ShippedLevelTest {
  void Load(int level) {
    Store().SetInt(SaveDataManager::kCurrentLevelKey, level);
    LoadShippedLevel();
    PlayToGame();
    route.Build(*t->FindObjectOfType<LevelGenerator>());
    save = t->FindObjectOfType<SaveDataManager>();
    // What the last level's test left in the backpack was saved with it.
    Carry(0, 0);
  }
  void Carry(int wood, int rock) {
    hero->currentWoodAmount = wood;
    hero->currentRockAmount = rock;
  }
  NextGoal::Choice Choose() { return rule.Choose(t.rt(), *hero, route); }
  std::string Describe(const NextGoal::Choice& c) {
    static const char* kinds[] = {"none", "plot", "source", "goal"};
    std::string what = kinds[static_cast<int>(c.kind)];
    if (!c.object) return what;
    if (const auto* plot = c.object->GetComponent<UnlockableLand>())
      return what + " " +
             std::to_string(SaveDataManager::LandIdByPosition(plot->GetTransform().Position()));
    if (const auto* d = c.object->GetComponent<DissolvableObject>())
      return what +
             (d->resourceType == DissolvableObject::ResourceTypeEnum::Wood ? " wood" : " rock");
    return what + " " + c.object->Name();
  }

  Route route;
  NextGoal rule;
  SaveDataManager* save = nullptr;
};

// Land ids of the plots on the way, in route order.
std::vector<int32_t> PlotIds(const std::vector<const UnlockableLand*>& plots) {
  std::vector<int32_t> ids;
  ids.reserve(plots.size());
  for (const UnlockableLand* p : plots)
    ids.push_back(SaveDataManager::LandIdByPosition(p->GetTransform().Position()));
  return ids;
}

TEST_F(NextGoalLevel, ChoosesPlotSourceOrGoalOnEachShippedLevel) {
  struct Case {
    int level;
    std::vector<int32_t> plots;  // on the way, in route order
    const char* atStart;         // empty-handed
    const char* firstPlotPaid;   // empty-handed, the first plot paid
    const char* atTheEnd;        // every plot paid, the goal's price carried
  };
  const Case cases[] = {
      {1, {1073741823}, "source wood", "source wood", "goal Goal"},
      {2, {1073741822}, "source rock", "source rock", "goal Goal"},
      {3, {-1024, -35651584}, "source rock", "source rock", "goal Goal"},
      {4, {-131072, 131072}, "source rock", "source rock", "goal Goal"},
      {5, {69206016, 480}, "source rock", "source rock", "goal Summit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Load(c.level);
    const std::vector<const UnlockableLand*> plots = NextGoal::PlotsOnTheWay(t.rt(), route.Line());
    ASSERT_EQ(PlotIds(plots), c.plots);
    const NextGoal::Choice start = Choose();
    EXPECT_EQ(Describe(start), c.atStart);
    // On this side of the first gap: nothing past it is reachable yet.
    EXPECT_LT(OnTheLine(route.Line(), start.position).first,
              NextGoal::GateAlongLine(t.rt(), route));

    // The first plot's price in the backpack: that plot; one block short of
    // it: a source of that block.
    const UnlockableLand& first = *plots.front();
    const ResourceCollection& price = first.resourceRequirements;
    Carry(price.Wood, price.Rock);
    EXPECT_EQ(Describe(Choose()), "plot " + std::to_string(c.plots.front()));
    Carry(price.Wood - 1, price.Rock);
    EXPECT_EQ(Describe(Choose()), "source wood");
    if (price.Rock > 0) {
      Carry(price.Wood, price.Rock - 1);
      EXPECT_EQ(Describe(Choose()), "source rock");
    }

    Carry(0, 0);
    save->UnlockLand(first);
    EXPECT_EQ(Describe(Choose()), c.firstPlotPaid);

    for (const UnlockableLand* p : plots)
      save->UnlockLand(*p);
    if (const auto* goal = t->FindObjectOfType<GameStateHandInTrigger>())
      Carry(goal->resourceRequirements.Wood, goal->resourceRequirements.Rock);
    EXPECT_EQ(Describe(Choose()), c.atTheEnd);
  }
}

// Of the plots the backpack pays for, the nearest along the way short of
// the first gap: one past a gap's unpaid plot is out of reach, even from
// beside it, until that plot is paid.
TEST_F(NextGoalLevel, TheNearestAffordablePlotShortOfTheGap) {
  for (int level : {3, 4}) {
    SCOPED_TRACE(level);
    Load(level);
    const std::vector<const UnlockableLand*> plots = NextGoal::PlotsOnTheWay(t.rt(), route.Line());
    ASSERT_EQ(plots.size(), 2u);
    const std::vector<int32_t> ids = PlotIds(plots);
    const std::string first = "plot " + std::to_string(ids[0]);
    const std::string second = "plot " + std::to_string(ids[1]);
    Carry(40, 20);  // enough for both
    EXPECT_EQ(Describe(Choose()), first);
    StandIn(plots.back()->GetObject());
    EXPECT_EQ(Describe(Choose()), first);
    save->UnlockLand(*plots.front());
    EXPECT_EQ(Describe(Choose()), second);
  }
}

}  // namespace
}  // namespace vorn
