// What the bot counts as idle, on the real character and real sources:
// standing with nothing to hand in, or waiting for a source to grow back.

#include "app/autoplay/AutoplayBot.h"

#include <gtest/gtest.h>

#include <functional>

#include "character/CharacterTestWorld.h"
#include "character/OxygenAreaTrigger.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/HandInTestWorld.h"

namespace vorn {
namespace {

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
