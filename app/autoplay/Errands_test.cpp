// Which plots the bot pays on the way, in what order, and what it does for
// the goal's price.

#include "app/autoplay/Errands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/BlockMonetizationTrigger.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/HandInTestWorld.h"
#include "economy/UnlockableLand.h"
#include "engine/physics/BoxCollider.h"
#include "flow/NextGoal.h"
#include "level/Route.h"

namespace vorn {
namespace {

using engine::Vec3;

std::vector<std::string> Names(const std::vector<const UnlockableLand*>& plots) {
  std::vector<std::string> names;
  names.reserve(plots.size());
  for (const UnlockableLand* p : plots)
    names.push_back(p->GetObject().Name());
  return names;
}

// Plots are paid in the order the route passes them, not the order the
// scene lists them; one off the way, one recorded as unlocked, one whose
// price is paid and one hidden under a locked parent are left; the child
// counts once its parent is paid.
TEST(AutoplayPlots, LockedPlotsNearTheRouteAreTakenInRouteOrder) {
  testing::HandInTestWorld w;
  // A bend: 20 m north, then 10 m east.
  const std::vector<Vec3> line{{0, 0, 0}, {0, 0, 20}, {10, 0, 20}};
  const auto plot = [&w](const char* name, float x, float z) -> UnlockableLand& {
    return w.Point<UnlockableLand>({0, 0, 1}, [name, x, z](UnlockableLand& q) {
      q.GetObject().SetName(name);
      q.GetTransform().SetPosition({x, 0, z});
    });
  };
  plot("late", 2, 12);
  plot("beside the bend", 5, 23.5f);  // 3.5 m off the second leg
  plot("early", -3, 4);
  plot("off the way", 6, 8);
  UnlockableLand& recorded = plot("recorded", 0, 10);
  w.save->UnlockLand(recorded);
  plot("paid", -1, 14).resourcesPaid.Wood = 1;
  UnlockableLand& child = plot("child", -1, 7);
  UnlockableLand& parent = plot("parent", 1, 6);
  parent.childUnlocks.emplace_back(&child);
  w.Steps(2);

  const std::vector<std::string> before{"early", "parent", "late", "beside the bend"};
  EXPECT_EQ(Names(NextGoal::PlotsOnTheWay(w.t.rt(), line)), before);

  w.Carry(0, 1, 0);
  w.MoveTo(1, 6);
  w.RunReal(3);
  ASSERT_TRUE(w.save->GetUnlockableLandState(parent));
  const std::vector<std::string> after{"early", "child", "late", "beside the bend"};
  EXPECT_EQ(Names(NextGoal::PlotsOnTheWay(w.t.rt(), line)), after);
}

float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// With no oxygen area in the level, the plan is the goal's price: pay what
// is carried, else go to the nearest source of what is missing (one that
// could not be got near is left for a while), else stand in the volume.
TEST(AutoplayErrands, TheGoalIsPaidFromWhatIsCarriedOrGatheredFromTheNearestSource) {
  struct Case {
    const char* what;
    int woodCarried;
    bool tree;
    bool treeBlocked;
    std::string plan;
  };
  const Case cases[] = {
      {"carried", 2, true, false, "paying at the goal"},
      {"to gather", 0, true, false, "wood for the goal"},
      {"nowhere to gather", 0, false, false,
       "paying at the goal (no source of what it still needs)"},
      {"its source blocked", 0, true, true,
       "paying at the goal (no source of what it still needs)"},
  };
  for (const Case& k : cases) {
    testing::HandInTestWorld w;
    w.Point<GameStateHandInTrigger>({0, 0, 2});  // two wood
    const Vec3 tree(-4, 0, 3);
    if (k.tree) w.t->AddToScene(DissolvableObjectRig::Create(tree));
    w.Carry(0, k.woodCarried, 0);
    w.Steps(2);
    autoplay::Errands errands;
    if (k.treeBlocked) errands.BlockSource(tree, w.t->GetTime().time + 10);
    const Route route;
    const autoplay::Errands::Waypoint plan = errands.NextTarget(w.t.rt(), *w.character, route, "");
    EXPECT_EQ(plan.name, k.plan) << k.what;
    if (k.plan == "wood for the goal") {
      ASSERT_TRUE(plan.source.has_value());
      EXPECT_LT(Flat(*plan.source, tree), 1e-3f);
      EXPECT_EQ(plan.avoid, autoplay::kAvoidRock) << "wood is wanted on the way";
    } else {
      EXPECT_LT(Flat(plan.position, {testing::kPointX, 0, 0}), 1e-3f) << k.what;
    }
  }
}

// A backpack full of blocks: the goal that takes some of them is paid; one
// that takes none of them sends the bot to sell, as standing at it would
// never pay it (the bot waited there for ever, with the tank running down).
TEST(AutoplayErrands, AFullBackpackOfBlocksTheGoalDoesNotTakeIsSold) {
  struct Case {
    const char* what;
    int wood;  // of a full backpack; the rest is rock
    std::string plan;
  };
  const Case cases[] = {
      {"all rock, the goal takes wood", 0, "selling blocks the goal does not take"},
      {"some of its wood", 1, "paying at the goal"},
  };
  for (const Case& k : cases) {
    testing::HandInTestWorld w;
    w.Point<GameStateHandInTrigger>({0, 0, 2});  // two wood
    engine::Object& seller = w.t->CreateObject("Seller");
    seller.GetTransform().SetPosition({-6, 1, 0});
    seller.AddComponent<BlockMonetizationTrigger>();
    auto& volume = seller.AddComponent<engine::BoxCollider>();
    volume.size = {3, 3, 3};
    volume.isTrigger = true;
    w.t->AddToScene(DissolvableObjectRig::Create({-4, 0, 3}));  // wood to gather after
    const int capacity = w.character->FreeSpaceInBackpack();    // carrying nothing yet
    w.Carry(0, k.wood, capacity - k.wood);
    w.Steps(2);
    ASSERT_EQ(w.character->FreeSpaceInBackpack(), 0);
    autoplay::Errands errands;
    const Route route;
    const autoplay::Errands::Waypoint plan = errands.NextTarget(w.t.rt(), *w.character, route, "");
    EXPECT_EQ(plan.name, k.plan) << k.what;
  }
}

}  // namespace
}  // namespace vorn
