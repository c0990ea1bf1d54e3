// The HUD controller on a code-built game screen beside the real character,
// with the UI module laying out and dispatching the pointer.

#include "ui/GameUIController.h"

#include <gtest/gtest.h>

#include "ui/HudTestWorld.h"

namespace vorn {
namespace {

using testing::HudTestWorld;

// The three amounts differ, so a counter wired to the wrong label would fail.
TEST(GameUIController, CountersAndGaugeFollowTheCharacterEveryFrame) {
  HudTestWorld w;
  w.ShowScreen();
  Character& c = *w.character;
  c.currentWoodAmount = 12;
  c.currentRockAmount = 3;
  c.money = 250;
  c.maximumOxygen = 60;
  c.currentOxygen = 30;
  // The fields are set directly and raise no event; the HUD picks them up in its next Update,
  // hence one frame before the checks.
  w.t.Frame();
  EXPECT_EQ(w.hud->playerWoodText->text, "12");
  EXPECT_EQ(w.hud->playerRockTest->text, "3");
  EXPECT_EQ(w.hud->playerMoneyText->text, "250");
  // 30 of 60 is half the gauge.
  EXPECT_FLOAT_EQ(w.hud->playerOxygenSlider->Value(), 0.5f);

  // Going from "12" to "0" also checks that a shorter number replaces the whole text.
  c.currentWoodAmount = 0;
  c.currentOxygen = 60;
  w.t.Frame();
  EXPECT_EQ(w.hud->playerWoodText->text, "0");
  EXPECT_FLOAT_EQ(w.hud->playerOxygenSlider->Value(), 1.0f);
  // Nothing writes the experience label.
  EXPECT_FALSE(w.hud->playerXPLevelText);
}

TEST(GameUIController, TheStickIsHandedOverOnTheScreensFirstFrameAndNotBefore) {
  HudTestWorld w;
  // Five frames pass with the screen still hidden, and Start must not have run in them.
  w.t.Frames(5);
  EXPECT_EQ(w.character->UIAnalogStick(), nullptr);
  w.ShowScreen();
  EXPECT_EQ(w.character->UIAnalogStick(), w.stick);
  EXPECT_EQ(w.hud->AnalogStick(), w.stick);
}

// The upgrade panel is left open when the screen hides, so only the reset in OnEnable can account
// for it being closed after the screen returns.
TEST(GameUIController, AreasOpenTheirPanelsAndEveryEnablingResetsThem) {
  HudTestWorld w;
  w.ShowScreen();
  engine::Object& upgrade = *w.hud->upgradeUI;
  engine::Object& gun = *w.hud->gunUpgradeUI;
  engine::Object& stick = *w.hud->analogStick;
  EXPECT_FALSE(upgrade.ActiveSelf());
  EXPECT_FALSE(gun.ActiveSelf());
  EXPECT_TRUE(stick.ActiveSelf());

  w.events->onUpgradeAreaEntered.Invoke();
  w.events->onGunUpgradeAreaEntered.Invoke();
  EXPECT_TRUE(upgrade.ActiveSelf());
  EXPECT_TRUE(gun.ActiveSelf());
  // Leaving one area must close its own panel and leave the other open.
  w.events->onGunUpgradeAreaExited.Invoke();
  EXPECT_TRUE(upgrade.ActiveSelf());
  EXPECT_FALSE(gun.ActiveSelf());

  // Hidden with its screen: the stick goes too.
  w.screen->SetActive(false);
  EXPECT_FALSE(stick.ActiveSelf());
  w.screen->SetActive(true);
  EXPECT_FALSE(upgrade.ActiveSelf());
  EXPECT_TRUE(stick.ActiveSelf());

  // The listeners added by the second enabling make a repeated call harmless.
  w.events->onUpgradeAreaEntered.Invoke();
  EXPECT_TRUE(upgrade.ActiveSelf());
  w.events->onUpgradeAreaExited.Invoke();
  EXPECT_FALSE(upgrade.ActiveSelf());
}

TEST(GameUIController, AWinHidesTheStickAndTheLevelLabelThenNamesTheNextLevel) {
  HudTestWorld w;
  // Set before the screen shows, because the label is written on enabling and not every frame.
  w.save->SetCurrentLevel(4);
  w.ShowScreen();
  EXPECT_EQ(w.hud->currentLevelText->text, "4");
  w.won->SetEnabled(true);
  EXPECT_FALSE(w.hud->Enabled());
  EXPECT_FALSE(w.hud->analogStick->ActiveSelf());
  // The level advances some time after the won state is enabled, so the test waits up to 600
  // frames. The label is then checked without another frame: it must already read 5 when the saved
  // level does.
  ASSERT_TRUE(w.t.RunUntil([&] { return w.save->CurrentLevel() == 5; }, 600));
  EXPECT_EQ(w.hud->currentLevelText->text, "5");
}

TEST(GameUIController, AButtonOverTheSticksAreaTakesThePress) {
  HudTestWorld w;
  w.ShowScreen();
  // Entering the area activates the upgrade panel, which OnEnable had hidden, before the press
  // lands.
  w.events->onUpgradeAreaEntered.Invoke();
  int clicks = 0;
  w.upgradeButton->onClick.AddListener([&] { ++clicks; });
  w.Click(w.upgradeButton->GetObject());
  EXPECT_EQ(clicks, 1);
  // The button's click is counted once, and the stick underneath must show no sign of the same
  // press.
  EXPECT_FALSE(w.stick->pointerDown);
  EXPECT_FALSE(w.stick->bgImage->ActiveSelf());
}

}  // namespace
}  // namespace vorn
