// The shipped economy on a shipped level: a character given blocks through
// the store sells at the monetizer, changes wood for coins, feeds the printer
// and pays the goal, which wins the level.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "character/PlayerCharacter.h"
#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/Monetizer.h"
#include "economy/PrintableObject.h"
#include "economy/PrintableObjectTrigger.h"
#include "economy/ShippedLevelTest.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/RecordingSink.h"
#include "engine/content/BuildList.h"
#include "engine/persist/Persistence.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "testing/FlowStates.h"
#include "world/TriggerRelay.h"

namespace vorn {
namespace {

// The third shipped level has a printer on the way and the goal segment's
// monetizer, coin exchange and goal at its end.
struct EconomyContentTest : testing::ShippedLevelTest {
  EconomyContentTest() {
    engine::Analytics::Of(t.rt()).SetSink(analytics);
    Store().SetInt(SaveDataManager::kCurrentLevelKey, 3);
    Store().SetInt(SaveDataManager::kCurrentWoodKey, 120);
    Store().SetInt(SaveDataManager::kCurrentRockKey, 60);
    LoadShippedLevel();
  }

  // Stands the character in a volume and lets it be seen there.
  void StandIn(const engine::Object& volume) {
    ShippedLevelTest::StandIn(volume);
    t.Frames(2);
  }
  void StandAside() {
    hero->GetTransform().SetPosition(hero->GetTransform().Position() + engine::Vec3(0, 0, -4));
    hero->currentOxygen = Character::kOxygenCeiling;
    t.Frames(2);
  }
  int Carried() { return hero->CurrentWoodAmount() + hero->CurrentRockAmount(); }

  std::shared_ptr<engine::RecordingSink> analytics = std::make_shared<engine::RecordingSink>();
};

TEST_F(EconomyContentTest, SellChangeForCoinsPrintAndPayTheGoalToWin) {
  PlayToGame();
  ASSERT_FALSE(HasFailure());
  const GameSettings& settings = *AssetAccessor::Settings();
  ASSERT_EQ(hero->CurrentWoodAmount(), 120);
  ASSERT_EQ(hero->CurrentRockAmount(), 60);

  // Selling: wood is on top of the restored stack.
  const auto* sell = t->FindObjectOfType<BlockMonetizationTrigger>();
  ASSERT_NE(sell, nullptr);
  StandIn(sell->GetObject());
  t.Frames(40);
  StandAside();
  t.Frames(30);  // the last sold blocks land
  const int soldWood = 120 - hero->CurrentWoodAmount();
  const int soldRock = 60 - hero->CurrentRockAmount();
  EXPECT_GT(soldWood + soldRock, 0);
  EXPECT_EQ(hero->Money(), soldWood * settings.WoodValue() + soldRock * settings.RockValue());

  // The coin exchange takes its price and pays back a coin per unit.
  auto* exchange = t->FindObjectOfType<Monetizer>();
  ASSERT_NE(exchange, nullptr);
  const int price = exchange->resourceRequirements.Total();
  const int moneyBefore = hero->Money();
  const int carriedBefore = Carried();
  StandIn(exchange->triggerGroup->GetObject().GetComponentInChildren<TriggerRelay>()->GetObject());
  ASSERT_TRUE(t.RunUntil([&] { return carriedBefore - Carried() == price; }, 600));
  StandAside();
  ASSERT_TRUE(t.RunUntil([&] { return hero->Money() - moneyBefore == price; }, 600));

  // The printer prints once and gives its experience.
  auto* printer = t->FindObjectOfType<PrintableObject>();
  auto* feed = t->FindObjectOfType<PrintableObjectTrigger>();
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(feed, nullptr);
  int buildings = 0;
  GameEvents::SceneInstance()->onBuildingCompleted.innerEvent.AddListener([&] { ++buildings; });
  SaveDataManager* save = SaveDataManager::SceneInstance();
  const int xpBefore = save->CurrentPlayerXP();
  StandIn(feed->GetObject());
  ASSERT_TRUE(t.RunUntil([&] { return printer->HasBuildingStarted(); }, 1200));
  StandAside();
  ASSERT_TRUE(t.RunUntil([&] { return !printer->Enabled(); }, 1200));
  t.Frames(5);
  EXPECT_EQ(buildings, 1);
  EXPECT_EQ(save->CurrentPlayerXP() - xpBefore, settings.PlayerXPPerBuilding());

  // Paying the goal wins; after the pop-up delay the stored level is the next.
  auto* goal = t->FindObjectOfType<GameStateHandInTrigger>();
  ASSERT_NE(goal, nullptr);
  ASSERT_GE(hero->CurrentWoodAmount(), goal->resourceRequirements.Wood);
  ASSERT_GE(hero->CurrentRockAmount(), goal->resourceRequirements.Rock);
  engine::Component* won = testing::SceneFlowStates().won;
  StandIn(goal->GetObject());
  ASSERT_TRUE(t.RunUntil([&] { return won->Enabled(); }, 600));
  t.RunUntil([] { return false; },
             static_cast<int>(settings.GameWonScreenPopUpDelay() / 0.02f) + 10);
  EXPECT_EQ(save->CurrentLevel(), 4);
  EXPECT_EQ(t->GetModule<engine::Persistence>()->Store().GetInt(SaveDataManager::kCurrentLevelKey),
            4);
}

}  // namespace
}  // namespace vorn
