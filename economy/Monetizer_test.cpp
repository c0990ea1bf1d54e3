// The coin exchange: units taken at the hand-in pace, one coin back per unit
// once the character stops paying, each credited at its launch.

#include "economy/Monetizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy/HandInTestWorld.h"

namespace vorn {
namespace {

using testing::HandInTestWorld;

ResourceCollection Wood(int wood) {
  ResourceCollection c;
  c.Wood = wood;
  return c;
}

struct ExchangeTest : ::testing::Test {
  ExchangeTest() {
    exchange = &w.Point<Monetizer>(Wood(10), [](Monetizer& m) {
      m.resourceJumpTarget = &m.GetObject().AddChild("JumpTarget");
    });
    exchange->onHandingInStatusChanged.innerEvent.AddListener([this](bool s) {
      if (!s && stoppedAt < 0) stoppedAt = w.t->GetTime().time;
    });
    w.character->onWoodRemoved.innerEvent.AddListener([this](int) { ++taken; });
  }
  // Game times at which the character's money rose by one.
  std::vector<double> CoinsOver(float seconds) {
    std::vector<double> at;
    int money = w.character->Money();
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
      w.t.Frame();
      for (; money < w.character->Money(); ++money)
        at.push_back(w.t->GetTime().time);
    }
    return at;
  }

  HandInTestWorld w;
  Monetizer* exchange = nullptr;
  double stoppedAt = -1;  // the first stop
  int taken = 0;
};

TEST_F(ExchangeTest, PaysACoinPerUnitAfterTheStopThenTakesFromZeroAgain) {
  w.Carry(0, 4, 0);
  exchange->StartHandingIn();
  const std::vector<double> coins = CoinsOver(4);
  EXPECT_EQ(taken, 4);
  ASSERT_GT(stoppedAt, 0);
  ASSERT_EQ(coins.size(), 4u);
  EXPECT_NEAR(coins[0] - stoppedAt, 1.0 / 60, 1e-6);
  for (size_t i = 1; i < coins.size(); ++i)
    EXPECT_NEAR(coins[i] - coins[i - 1], 0.35, 1.0 / 60 + 1e-6) << "coin " << i;
  EXPECT_EQ(exchange->resourcesPaid.Total(), 0);
  // The labels keep the price.
  EXPECT_EQ(exchange->requirementUis.WoodNeeded()->text, "10");

  w.Carry(0, 12, 0);
  exchange->StopHandingIn();
  exchange->StartHandingIn();
  w.RunReal(2.6f);
  EXPECT_EQ(taken, 14);  // ten more: the whole price again
}

TEST_F(ExchangeTest, LeavingDuringAPayoutKeepsPayingAndPayingAgainSuspendsIt) {
  // A unit every 0.25 s: three taken, the fourth tick takes nothing and the
  // payout begins.
  w.Carry(0, 3, 0);
  exchange->StartHandingIn();
  EXPECT_EQ(CoinsOver(0.8f).size(), 1u);
  exchange->StopHandingIn();
  EXPECT_EQ(CoinsOver(0.4f).size(), 1u);

  // Paying again stops the payout; the coin still owed waits for the next stop.
  w.character->currentWoodAmount = 2;
  exchange->StartHandingIn();
  EXPECT_TRUE(CoinsOver(0.5f).empty());
  EXPECT_EQ(taken, 5);
  EXPECT_EQ(CoinsOver(2).size(), 3u);
  EXPECT_EQ(w.character->Money(), 5);
}

// A plot hidden at its parent's first frame and shown at unlock enables its
// exchange twice.
TEST_F(ExchangeTest, EnabledAgainItStillPaysOneCoinPerUnit) {
  exchange->GetObject().SetActive(false);
  exchange->GetObject().SetActive(true);
  w.Carry(0, 2, 0);
  exchange->StartHandingIn();
  CoinsOver(3);
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(w.character->Money(), 2);
  EXPECT_EQ(exchange->coinReward, 0);
}

}  // namespace
}  // namespace vorn
