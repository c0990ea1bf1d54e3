// The shipped HUD on the shipped level, played from loading with nothing but
// pointer input through engine::Input: the stick handed over when play
// begins, walking by it, the backpack upgrade bought in its area, and the
// lamp beside the path switched with the interact button.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "character/PlayerCharacter.h"
#include "character/ProjectileDamageTrigger.h"
#include "character/UpgradeAreaTrigger.h"
#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/SaveDataManager.h"
#include "core/TestWorld.h"
#include "engine/content/BuildList.h"
#include "engine/render/Light.h"
#include "engine/testing/SourceTree.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"
#include "ui/BackpackFullUI.h"
#include "ui/GameUIController.h"
#include "ui/InteractButtonUI.h"
#include "ui/OxygenWarningUI.h"
#include "ui/WorldUIScaler.h"
#include "world/InteractableTrigger.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

Vec2 Centre(const engine::Object& element) {
  const engine::ScreenRect r = element.GetComponent<engine::UiRect>()->Rect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

struct HudContentTest : ::testing::Test, testing::TestWorld {
  HudContentTest() : TestWorld(0.02f) {
    t->AddModule<engine::UiModule>();
    testing::InstallShippedContent(t.rt());
  }
  void Load() {
    t->LoadSceneNow(0);
    t.Frame();
  }

  // From loading through the main menu's first touch until the game screen
  // shows, noting the frames of the screen's show and of the hand-over.
  void PlayToGame() {
    ASSERT_TRUE(t.RunUntil([&] { return testing::MainMenuShown(); }, 1200));
    // Hidden objects are not found by type: by path, then.
    for (const auto& root : t->Roots()) {
      if (engine::Transform* screen = root->GetTransform().Find("UI/GameScreen"))
        hud = screen->GetObject().GetComponent<GameUIController>();
    }
    hero = t->FindObjectOfType<PlayerCharacter>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->UIAnalogStick(), nullptr) << "handed over before play";
    t.Press({270, 800});
    t.Frame();
    t.Release();
    int frame = 0, shown = -1, handed = -1;
    ASSERT_TRUE(t.RunUntil(
        [&] {
          ++frame;
          if (shown < 0 && hud->GetObject().ActiveInHierarchy()) shown = frame;
          if (handed < 0 && hero->UIAnalogStick()) handed = frame;
          return testing::SceneFlowStates().game->Enabled() && handed >= 0;
        },
        600));
    // The screen goes active in a routine after the frame's updates: its
    // controller's first frame is the next one.
    EXPECT_EQ(handed, shown + 1);
    stick = hud->AnalogStick();
    ASSERT_EQ(hero->UIAnalogStick(), stick);
    const engine::ScreenRect area = stick->GetObject().GetComponent<engine::UiRect>()->Rect();
    // Left of the middle: clear of the interact button on the right.
    touch = {area.x + area.width * 0.3f, area.y + area.height * 0.5f};
  }

  Vec3 HeroAt() { return hero->GetTransform().Position(); }

  // Drags the stick toward world (x, z) until `arrived` holds, then lifts the
  // finger. The top-down scheme maps screen right to +X and screen up to +Z.
  bool WalkTo(Vec3 goal, const std::function<bool()>& arrived = nullptr) {
    t.Press(touch);
    t.Frame();
    bool ok = false;
    for (int i = 0; i < 600 && !ok; ++i) {
      const Vec3 to = goal - HeroAt();
      const Vec2 flat{to.x, to.z};
      ok = arrived ? arrived() : glm::length(flat) < 0.2f;
      if (!ok) t.Press(touch + glm::normalize(flat) * stick->radius);
      t.Frame();
    }
    t.Release();
    t.Frames(3);
    return ok;
  }
  void Click(const engine::Object& element) {
    t.Press(Centre(element));
    t.Frame();
    t.Release();
    t.Frame();
  }

  GameUIController* hud = nullptr;
  PlayerCharacter* hero = nullptr;
  UIAnalogStick* stick = nullptr;
  Vec2 touch{0};
};

TEST_F(HudContentTest, TheStickWalksTheUpgradeIsBoughtAndTheLampSwitchedByHand) {
  Store().SetInt("CurrentMoney", 80);
  Store().SetInt("CurrentLevel", 3);  // the first level whose start has the upgrade areas and lamp
  Load();
  PlayToGame();
  ASSERT_FALSE(HasFailure());
  t.Frames(5);

  // A press and a drag to the right inside the stick's rectangle.
  const Vec3 before = HeroAt();
  t.Press(touch);
  t.Frame();
  for (int i = 0; i < 20; ++i) {
    t.Press(touch + Vec2(stick->radius, 0));
    t.Frame();
  }
  t.Release();
  t.Frames(3);
  const Vec3 moved = HeroAt() - before;
  EXPECT_GT(moved.x, 1.0f);
  EXPECT_LT(std::abs(moved.z), 0.1f);

  // Round the jump pad into the upgrade area: its panel opens.
  const auto* area = t->FindObjectOfType<UpgradeAreaTrigger>();
  ASSERT_NE(area, nullptr);
  const Vec3 upgradeAt = area->GetTransform().Position();
  ASSERT_TRUE(WalkTo({upgradeAt.x, 0, HeroAt().z}));
  ASSERT_TRUE(WalkTo(upgradeAt, [&] { return hud->upgradeUI->ActiveSelf(); }));
  t.Frames(20);  // well inside, standing
  ASSERT_TRUE(hud->upgradeUI->ActiveSelf());
  // The area's sign grew through its relay's authored listeners.
  const auto* sign = area->GetObject().GetComponentInChildren<WorldUIScaler>(true);
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->transformToScale->GetTransform().LocalScale(), sign->scaleWithPlayer);

  auto* buy = hud->upgradeUI->GetComponentInChildren<engine::UiButton>();
  ASSERT_NE(buy, nullptr);
  ASSERT_EQ(buy->onClick.AuthoredListenerList().size(), 1u);
  const int amount = std::get<int>(buy->onClick.AuthoredListenerList()[0].argument);
  SaveDataManager* save = SaveDataManager::SceneInstance();
  const int capacity = save->MaxNumberOfBlocksInBackpack();
  const int money = hero->Money();
  ASSERT_EQ(money, 80);
  Click(buy->GetObject());
  EXPECT_EQ(save->MaxNumberOfBlocksInBackpack(), capacity + amount);
  EXPECT_EQ(Store().GetInt("MaxNumberOfBlocksInBackpack", 0), capacity + amount);
  EXPECT_EQ(hero->Money(), money - AssetAccessor::Settings()->costPerBackpackUpgrade);

  // Out of the area, along the lamp's side of the island, into its switch.
  const auto* lampSwitch = t->FindObjectOfType<InteractableTrigger>();
  ASSERT_NE(lampSwitch, nullptr);
  const Vec3 switchAt = lampSwitch->GetTransform().Position();
  auto* interact = hud->GetObject().GetComponent<InteractButtonUI>();
  ASSERT_NE(interact, nullptr);
  engine::Object& button = *interact->interactButtonUI;
  ASSERT_TRUE(WalkTo({upgradeAt.x, 0, switchAt.z + 1}));
  EXPECT_FALSE(hud->upgradeUI->ActiveSelf());
  EXPECT_FALSE(button.ActiveSelf());
  t.Frames(20);
  EXPECT_EQ(sign->transformToScale->GetTransform().LocalScale(), sign->scaleWithoutPlayer);
  ASSERT_TRUE(WalkTo({switchAt.x, 0, switchAt.z + 1}));
  ASSERT_TRUE(WalkTo(switchAt, [&] { return button.ActiveSelf(); }));
  t.Frames(5);
  engine::Light* light = lampSwitch->interactables.at(0)->GetObject().GetComponent<engine::Light>();
  ASSERT_NE(light, nullptr);
  ASSERT_TRUE(light->Enabled());
  Click(button);
  EXPECT_FALSE(light->Enabled());
  Click(button);
  EXPECT_TRUE(light->Enabled());
}

TEST_F(HudContentTest, TheShippedWarningTemplateAndEverySpriteItNamesAreThere) {
  Load();
  const GameSettings* settings = AssetAccessor::Settings();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->oxygenWarningUI);
  const auto* warning = settings->oxygenWarningUI->GetComponentInChildren<OxygenWarningUI>(true);
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->percentOxygenLeftText);
  EXPECT_TRUE(warning->oxygenWarningImage);
  EXPECT_GT(warning->fadeTime, 0);
  ASSERT_EQ(settings->oxygenWarningData.size(), 3u);

  // Every sprite of the warnings and of the game scene's images is a file.
  const std::filesystem::path content = engine::testing::ContentRoot();
  for (const auto& datum : settings->oxygenWarningData)
    EXPECT_TRUE(std::filesystem::is_regular_file(content / datum.oxygenWarningSprite))
        << datum.oxygenWarningSprite;
  int sprites = 0;
  for (const auto& root : t->Roots()) {
    for (const auto* image : root->GetComponentsInChildren<engine::UiImage>(true)) {
      if (image->sprite.empty()) continue;
      ++sprites;
      EXPECT_TRUE(std::filesystem::is_regular_file(content / image->sprite)) << image->sprite;
    }
  }
  EXPECT_GE(sprites, 5);
}

// The character names its notices by their bases only: the shipped
// references must still resolve to the HUD's components and work through them.
TEST_F(HudContentTest, TheCharacterDrivesTheShippedNoticesThroughTheirBases) {
  Load();
  hero = t->FindObjectOfType<PlayerCharacter>();
  ASSERT_NE(hero, nullptr);
  auto* sign = dynamic_cast<BackpackFullUI*>(hero->backpackFullUI.Get());
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->GetObject().Name(), "BackpackFullSign");
  hero->backpackFullUI->Show();
  EXPECT_TRUE(sign->GetObject().ActiveSelf());
  hero->backpackFullUI->Hide();
  EXPECT_FALSE(sign->GetObject().ActiveSelf());

  const GameSettings* settings = AssetAccessor::Settings();
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->oxygenWarningData.empty());
  const GameSettings::OxygenWarningDatum& first = settings->oxygenWarningData.front();
  auto& shot = t->CreateObject("Shot").AddComponent<ProjectileDamageTrigger>();
  shot.oxygenDamage = 1;
  hero->currentOxygen = static_cast<float>(first.percentLeft) + 0.5f;
  GameEvents::SceneInstance()->onOxygenDamageDealt.Invoke(&shot);
  const auto warnings = t->FindObjectsOfType<OxygenWarningUI>();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0]->percentOxygenLeftText->text, std::to_string(first.percentLeft) + "%");
  EXPECT_EQ(warnings[0]->OxygenWarningImage()->sprite, first.oxygenWarningSprite);
}

}  // namespace
}  // namespace vorn
