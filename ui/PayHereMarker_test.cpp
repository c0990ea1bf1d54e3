// The "PAY HERE" sign on the shipped level 1: over the first plot once the
// character carries what is still unpaid of its price, not before, and gone
// for good once the plot is paid.

#include "ui/PayHereMarker.h"

#include <gtest/gtest.h>

#include <vector>

#include "character/PlayerCharacter.h"
#include "economy/UnlockableLand.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

// Brings the shipped level 1 up to the point where play has begun and the marker has picked its
// plot. The store sits in a temporary folder, so progress from another run cannot make the plot
// count as paid.
struct PayHereTest : ::testing::Test {
  engine::TempFolder folder{"vorn-pay-here"};
  engine::testing::TestRuntime t;
  PayHereMarker* marker = nullptr;
  PlayerCharacter* hero = nullptr;
  UnlockableLand* plot = nullptr;

  // The modules and the content are in place before the scene loads. The frames after the touch
  // give the marker late updates in which to find its plot. A failed assertion here keeps the test
  // body from running.
  void SetUp() override {
    t->AddModule<engine::Persistence>(folder.Path());
    t->AddModule<engine::PhysicsWorld>();
    t->AddModule<engine::UiModule>();
    testing::InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    t.Frame();
    ASSERT_TRUE(testing::TouchToPlay(t));
    t.Frames(2);
    marker = t->FindObjectOfType<PayHereMarker>();
    hero = t->FindObjectOfType<PlayerCharacter>();
    ASSERT_TRUE(marker && hero);
    plot = marker->Plot();
    ASSERT_NE(plot, nullptr) << "level 1 has a plot";
  }

  // Sets totals rather than adding to them: the backpack is emptied before it is filled. The
  // assertions confirm that the whole load was taken, and the closing frame lets the marker react
  // before the caller looks at the sign.
  void Carry(int money, int rock, int wood) {
    hero->RemoveMoney(hero->Money());
    hero->RemoveRocks(hero->CurrentRockAmount());
    hero->RemoveWood(hero->CurrentWoodAmount());
    hero->AddMoney(money);
    hero->AddRocks(rock);
    hero->AddWood(wood);
    ASSERT_EQ(hero->Money(), money);
    ASSERT_EQ(hero->CurrentRockAmount(), rock);
    ASSERT_EQ(hero->CurrentWoodAmount(), wood);
    t.Frame();
  }
};

TEST_F(PayHereTest, TheFirstPlotIsMarkedOnceTheBackpackHoldsItsPriceAndNotAfterItIsPaid) {
  // The plot of level 1 the player meets first: the nearest one to the start.
  for (const UnlockableLand* other : t->FindObjectsOfType<UnlockableLand>()) {
    // The marked plot is itself among those compared, so the distance may be equal but not
    // greater.
    const engine::Vec3 start = hero->GetTransform().Position();
    EXPECT_LE(glm::length(plot->GetTransform().Position() - start),
              glm::length(other->GetTransform().Position() - start));
  }
  // More than one wood is needed so that "one short" is still a load and not an empty backpack.
  // With no money or rock in the price, wood alone decides whether the sign shows.
  const int wood = plot->resourceRequirements.Wood;
  ASSERT_GT(wood, 1);
  ASSERT_EQ(plot->resourceRequirements.Money + plot->resourceRequirements.Rock, 0);
  EXPECT_FALSE(marker->Showing()) << "an empty backpack";
  Carry(0, 0, wood - 1);
  EXPECT_FALSE(marker->Showing()) << "one short";
  Carry(0, 0, wood);
  ASSERT_TRUE(marker->Showing());
  const auto* words = marker->sign->GetComponentInChildren<engine::UiLabel>();
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->text, "PAY HERE");
  // The sign must stand straight above the plot, but its height has only a lower bound, which
  // leaves room to tune the authored offset.
  const engine::Vec3 above = marker->GetTransform().Position() - plot->GetTransform().Position();
  EXPECT_NEAR(above.x, 0, 1e-4);
  EXPECT_NEAR(above.z, 0, 1e-4);
  EXPECT_GT(above.y, 3.5f) << "over the plot's price display";

  // Paying: the relay's call, one unit at a time, until the land unlocks.
  plot->StartHandingIn();
  ASSERT_TRUE(t.RunUntil([&] { return plot->resourcesPaid.Wood == wood; }, 1200));
  t.Frames(3);
  EXPECT_FALSE(marker->Showing());
  // Carries the full price once more, so that a lack of wood cannot be what hides the sign.
  Carry(0, 0, wood);
  t.Frames(3);
  EXPECT_FALSE(marker->Showing()) << "paid plots stay unmarked";
}

TEST_F(PayHereTest, WhatIsStillUnpaidOfEachResourceIsWhatTheCharacterMustCarry) {
  // One row of the table: what is already paid, what is carried, and whether the sign should show.
  struct Case {
    const char* what;
    ResourceCollection paid;
    int money, rock, wood;
    bool shows;
  };
  // The price is made {money 3, rock 2, wood 1} for the table.
  const std::vector<Case> cases = {
      {"the whole price carried", {}, 3, 2, 1, true},
      {"a coin short", {}, 2, 2, 1, false},
      {"a rock short", {}, 3, 1, 1, false},
      {"a block of wood short", {}, 3, 2, 0, false},
      {"the coins already paid", {3, 0, 0}, 0, 2, 1, true},
      {"part of the rock paid, the rest short", {0, 1, 0}, 3, 0, 1, false},
  };
  // The price is changed on the live plot. This works because the marker reads it again at each
  // late update.
  plot->resourceRequirements.Money = 3;
  plot->resourceRequirements.Rock = 2;
  plot->resourceRequirements.Wood = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Carry, whose last step runs the frame that evaluates it. In the last row rock
    // costs 2 with 1 paid, so 1 is needed and 0 carried hides the sign. No row may pay the whole
    // price: the marker would then be done and stay hidden for the rows after it.
    plot->resourcesPaid = c.paid;
    Carry(c.money, c.rock, c.wood);
    EXPECT_EQ(marker->Showing(), c.shows);
  }
}

}  // namespace
}  // namespace vorn
