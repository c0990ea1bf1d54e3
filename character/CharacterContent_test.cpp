// The shipped character on the shipped level: played from loading to play,
// steered through the shipped stick with injected pointer input, onto the jump
// pad and into the water.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/ContentTypes.h"
#include "character/JumpTrigger.h"
#include "character/PlayerCharacter.h"
#include "character/UIAnalogStick.h"
#include "core/AssetAccessor.h"
#include "core/GameLostState.h"
#include "core/GameState.h"
#include "core/MainMenuState.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/RecordingSink.h"
#include "engine/content/BuildList.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

std::string ShippedContent() {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  return std::string(source ? source : ".") + "/content";
}

struct CharacterContentTest : ::testing::Test {
  CharacterContentTest() {
    t->AddModule<engine::Persistence>(folder.Path());
    t->AddModule<engine::PhysicsWorld>();
    t->AddModule<engine::UiModule>();  // the stick gets its presses through the UI
    engine::Analytics::Of(t.rt()).SetSink(analytics);
    engine::InstallContent(t.rt(), BuildTypeRegistry(), ShippedContent());
    t->LoadSceneNow(0);
    t.Frame();
  }

  // Loading, the main menu and a first touch, up to play.
  void PlayToGame() {
    MainMenuState* menu = MainMenuState::SceneInstance();
    ASSERT_TRUE(
        t.RunUntil([&] { return menu && menu->uiTransitionToMainMenuScreenComplete; }, 1200));
    t.Press({270, 800});
    t.Frame();
    t.Release();
    ASSERT_TRUE(t.RunUntil([&] { return GameState::SceneInstance()->Enabled(); }, 600));
    hero = t->FindObjectOfType<PlayerCharacter>();
    stick = t->FindObjectOfType<UIAnalogStick>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(stick, nullptr);
    hero->SetUIAnalogStick(stick);  // the HUD's first frame does this
    const engine::ScreenRect area = stick->GetObject().GetComponent<engine::UiRect>()->Rect();
    press = {area.x + area.width / 2, area.y + area.height / 2};
  }

  // Holds the stick pushed toward the world direction (x, z): the top-down
  // scheme maps screen right to +X and screen up to +Z.
  void Push(Vec2 worldDirection) {
    const Vec2 d = glm::length(worldDirection) > 0 ? glm::normalize(worldDirection) : Vec2(0);
    t.Press(press + d * stick->radius);
    t.Frame();
  }
  void StartPress() {
    t.Press(press);
    t.Frame();
  }
  Vec3 HeroAt() { return hero->GetTransform().Position(); }

  engine::TempFolder folder;
  engine::testing::TestRuntime t{0.02f};
  std::shared_ptr<engine::RecordingSink> analytics = std::make_shared<engine::RecordingSink>();
  PlayerCharacter* hero = nullptr;
  UIAnalogStick* stick = nullptr;
  Vec2 press{0};
};

TEST_F(CharacterContentTest, WalksOntoTheJumpPadRisesLandsAndDrownsInTheWater) {
  PlayToGame();
  ASSERT_FALSE(HasFailure());
  t.Frames(5);
  EXPECT_TRUE(hero->IsOnGround());  // the shipped body on the shipped start segment
  const JumpTrigger* pad = t->FindObjectOfType<JumpTrigger>();
  ASSERT_NE(pad, nullptr);

  // Walk to the pad; let go at the launch so the jump runs its arc.
  bool jumped = false;
  hero->onJump.innerEvent.AddListener([&] { jumped = true; });
  StartPress();
  for (int i = 0; i < 300 && !jumped; ++i) {
    const Vec3 to = pad->GetTransform().Position() - HeroAt();
    Push({to.x, to.z});
  }
  ASSERT_TRUE(jumped);
  t.Release();
  const float ground = HeroAt().y;
  float top = ground;
  ASSERT_TRUE(t.RunUntil(
      [&] {
        top = std::max(top, HeroAt().y);
        return top > ground + 0.5f && hero->IsOnGround() &&
               std::abs(hero->CharacterRigidbody()->Velocity().y) < 0.01f;
      },
      300));
  EXPECT_GE(top - ground, 1.0f);
  EXPECT_FALSE(GameLostState::SceneInstance()->Enabled());  // landed, not drowned

  // Then off the side of the island.
  StartPress();
  GameLostState* lost = GameLostState::SceneInstance();
  for (int i = 0; i < 600 && !lost->Enabled(); ++i)
    Push({1, 0});
  t.Release();
  ASSERT_TRUE(lost->Enabled());
  EXPECT_EQ(lost->deathNotification->text, AssetAccessor::Settings()->onDrown);
  EXPECT_EQ(lost->deathNotification->text, "You drowned!");
  t.Frame();
  EXPECT_EQ(analytics->Count("Level:failed:1"), 1);
}

}  // namespace
}  // namespace vorn
