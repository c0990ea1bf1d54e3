// The bot's way round what stands in it, on the real character and real
// colliders: it must hold still while the character turns on the spot and
// lead past a long obstacle instead of swinging between its corners. And
// which plots it pays on the way, in what order. And what counts as idle.

#include "app/autoplay/AutoplayBot.h"

#include <gtest/gtest.h>

#include <functional>

#include "character/CharacterTestWorld.h"
#include "character/OxygenAreaTrigger.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/HandInTestWorld.h"
#include "economy/UnlockableLand.h"
#include "engine/physics/BoxCollider.h"

namespace vorn {
namespace {

using engine::Vec3;
using testing::CharacterTestWorld;

float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

void Wall(CharacterTestWorld& w, Vec3 centre, Vec3 size) {
  engine::Object& wall = w.t->CreateObject("Wall");
  wall.GetTransform().SetPosition(centre);
  wall.AddComponent<engine::BoxCollider>().size = size;
}

// Turning on the spot beside a tree (a full turn of third-person steering)
// used to widen the character's side by up to 40% and flip the way from one
// side of the tree to the other, so the bot undid every turn it made.
TEST(AutoplayWay, TurningOnTheSpotDoesNotMoveTheWayRoundATree) {
  CharacterTestWorld w;
  w.t->AddToScene(DissolvableObjectRig::Create({0.3f, 0.5f, 1.5f}));
  w.Steps(1);
  const Vec3 target(0, CharacterTestWorld::kStandingHeight, 4);
  AutoplayBot bot;
  engine::Transform& t = w.character->GetTransform();
  const Vec3 ahead = bot.NextStep(w.t.rt(), *w.character, target);
  ASSERT_GT(Flat(ahead, target), 0.5f) << "the tree is in the way";
  for (float yaw : {20.f, 45.f, 70.f, 135.f}) {
    t.SetRotation(engine::math::AngleAxis(yaw, engine::math::kUp));
    EXPECT_LT(Flat(bot.NextStep(w.t.rt(), *w.character, target), ahead), 1e-3f) << yaw;
  }
}

// Beside the near end of a long wall, with the way round its other side
// closed, a target past the far end is reached along the wall: scoring a
// corner by the straight line from it favoured the near corner, and once
// there the far one, so the character stood rocking at the near end.
TEST(AutoplayWay, ALongWallIsPassedAtItsFarEnd) {
  CharacterTestWorld w;
  Wall(w, {1, 0.5f, 0}, {2, 1, 6});        // x 0..2, z -3..3
  Wall(w, {2.5f, 0.5f, 4.5f}, {3, 1, 2});  // shuts the way round the north
  w.MoveTo(-0.9f, 2.6f);
  w.Steps(1);
  const Vec3 target(3.5f, CharacterTestWorld::kStandingHeight, -3.6f);
  AutoplayBot bot;
  int moves = 0;
  for (; moves < 300 && Flat(w.character->GetTransform().Position(), target) > 0.2f; ++moves) {
    const Vec3 here = w.character->GetTransform().Position();
    const Vec3 next = bot.NextStep(w.t.rt(), *w.character, target);
    const float d = Flat(here, next);
    if (d < 1e-4f) break;
    const Vec3 step = here + (next - here) * (std::min(d, 0.1f) / d);
    w.MoveTo(step.x, step.z);
  }
  // The way is about 11 m: 110 moves of 10 cm, with room to spare.
  EXPECT_LT(moves, 150) << "ended at " << w.character->GetTransform().Position().x << ", "
                        << w.character->GetTransform().Position().z;
}

// Walking to a target past a tree, the way keeps out of the tree's pickup
// reach when wood is not wanted (it would take the backpack's room from
// what the errand needs), and passes close by when it is.
TEST(AutoplayWay, ASourceNotWantedIsPassedOutOfPickupReach) {
  for (const auto& [avoid, outOfReach] :
       {std::pair{0, false}, std::pair{AutoplayBot::kAvoidWood, true}}) {
    CharacterTestWorld w;
    const GameSettings* settings = AssetAccessor::Settings();
    ASSERT_NE(settings, nullptr);
    const Vec3 tree(1.2f, 0, 5);
    w.t->AddToScene(DissolvableObjectRig::Create(tree));
    w.Steps(1);
    const Vec3 target(0, CharacterTestWorld::kStandingHeight, 10);
    AutoplayBot bot;
    float closest = 100;
    for (int moves = 0; moves < 300 && Flat(w.character->GetTransform().Position(), target) > 0.2f;
         ++moves) {
      const Vec3 here = w.character->GetTransform().Position();
      closest = std::min(closest, Flat(here, tree));
      const Vec3 next = bot.NextStep(w.t.rt(), *w.character, target, avoid);
      const float d = Flat(here, next);
      if (d < 1e-4f) break;
      const Vec3 step = here + (next - here) * (std::min(d, 0.1f) / d);
      w.MoveTo(step.x, step.z);
    }
    EXPECT_LT(Flat(w.character->GetTransform().Position(), target), 0.25f) << avoid;
    EXPECT_EQ(closest > settings->pickupRadius, outOfReach) << avoid << ": " << closest;
  }
}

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
  EXPECT_EQ(Names(AutoplayBot::PlotsOnTheWay(w.t.rt(), line)), before);

  w.Carry(0, 1, 0);
  w.MoveTo(1, 6);
  w.RunReal(3);
  ASSERT_TRUE(w.save->GetUnlockableLandState(parent));
  const std::vector<std::string> after{"early", "child", "late", "beside the bend"};
  EXPECT_EQ(Names(AutoplayBot::PlotsOnTheWay(w.t.rt(), line)), after);
}

// Watches every frame and runs it; true once `done` holds.
bool WatchUntil(testing::CharacterTestWorld& w, AutoplayBot& bot, const std::function<bool()>& done,
                int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    bot.WatchIdle(w.t.rt(), *w.character);
    w.t.Frames(1);
  }
  return done();
}

// Two seconds beside the goal's point, out of its volume: only standing
// with nothing the goal takes is idle.
TEST(AutoplayIdle, OnlyStandingWithNothingToHandInIsIdle) {
  struct Case {
    const char* what;
    int wood, rock;
    bool inAir;
    float stride;  // metres walked each frame
    bool idle;
  };
  for (const Case& c : {Case{"standing empty-handed", 0, 0, false, 0, true},
                        Case{"walking", 0, 0, false, 0.05f, false},
                        Case{"holding wood the goal takes", 3, 0, false, 0, false},
                        Case{"holding rock the goal does not take", 0, 3, false, 0, true},
                        Case{"refilling oxygen", 0, 0, true, 0, false}}) {
    testing::HandInTestWorld w;
    w.game->SetEnabled(true);
    ResourceCollection price;
    price.Wood = 10;
    w.Point<GameStateHandInTrigger>(price);
    if (c.inAir) {
      w.Volume<OxygenAreaTrigger>("Air", {0, 1, 0}, {4, 4, 4});
      w.character->currentOxygen = 50;
    }
    w.Carry(0, c.wood, c.rock);
    AutoplayBot bot;
    int frame = 0;
    WatchUntil(
        w, bot,
        [&] {
          w.MoveTo(c.stride * static_cast<float>(frame), 0);
          return ++frame > 120;
        },
        200);
    EXPECT_NEAR(bot.IdleSeconds(), c.idle ? 2.0 : 0.0, 0.05) << c.what;
  }
}

// Beside a tree, pulling it apart and the pieces' flight into the backpack
// are work; the wait while it grows back is idle.
TEST(AutoplayIdle, WaitingForATreeToGrowBackIsIdleAndPullingItApartIsNot) {
  testing::HandInTestWorld w;
  DissolvableObjectRig::Options tree;
  tree.totalResources = 3;
  tree.pieces = {{0, 0.4f, 0}, {0, 0.8f, 0}, {0, 1.2f, 0}};
  tree.growBackTime = 2;
  tree.growBackScaleUpTime = 0.5f;
  w.t->AddToScene(DissolvableObjectRig::Create({1.2f, 0, 0}, tree));
  AutoplayBot bot;
  ASSERT_TRUE(WatchUntil(
      w, bot, [&] { return w.character->CurrentWoodAmount() == 3; }, 300));
  EXPECT_LT(bot.IdleSeconds(), 0.05);
  // From the last piece's arrival until the tree is back and pulled again.
  const double emptied = w.t->GetTime().time;
  ASSERT_TRUE(WatchUntil(
      w, bot, [&] { return w.character->isCollectingResources; }, 600));
  const double back = w.t->GetTime().time;
  ASSERT_GT(back - emptied, 1.5) << "the tree grew back at once";
  EXPECT_NEAR(bot.IdleSeconds(), back - emptied, 2.5 / 60);
  ASSERT_TRUE(WatchUntil(
      w, bot, [&] { return w.character->CurrentWoodAmount() == 6; }, 300));
  EXPECT_NEAR(bot.IdleSeconds(), back - emptied, 2.5 / 60);
}

}  // namespace
}  // namespace vorn
