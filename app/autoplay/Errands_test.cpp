// Which plots the bot pays on the way, in what order.

#include "app/autoplay/Errands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/HandInTestWorld.h"
#include "economy/UnlockableLand.h"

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
  EXPECT_EQ(Names(autoplay::Errands::PlotsOnTheWay(w.t.rt(), line)), before);

  w.Carry(0, 1, 0);
  w.MoveTo(1, 6);
  w.RunReal(3);
  ASSERT_TRUE(w.save->GetUnlockableLandState(parent));
  const std::vector<std::string> after{"early", "child", "late", "beside the bend"};
  EXPECT_EQ(Names(autoplay::Errands::PlotsOnTheWay(w.t.rt(), line)), after);
}

}  // namespace
}  // namespace vorn
