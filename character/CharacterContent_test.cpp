// The shipped character on the shipped level: played from loading to play,
// steered through the shipped stick with injected pointer input, onto the jump
// pad and into the water.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "character/DissolvableEnemy.h"
#include "character/JumpTrigger.h"
#include "character/PlayerCharacter.h"
#include "character/ProjectileDamageTrigger.h"
#include "character/UIAnalogStick.h"
#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/TestWorld.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/RecordingSink.h"
#include "engine/content/BuildList.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

struct CharacterContentTest : ::testing::Test, testing::TestWorld {
  explicit CharacterContentTest(int level = 1) : TestWorld(0.02f) {
    if (level != 1) Store().SetInt("CurrentLevel", level);
    t->AddModule<engine::UiModule>();  // the stick gets its presses through the UI
    engine::Analytics::Of(t.rt()).SetSink(analytics);
    testing::InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    t.Frame();
  }

  // Loading, the main menu and a first touch, up to play.
  void PlayToGame() {
    ASSERT_TRUE(testing::TouchToPlay(t));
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

  std::shared_ptr<engine::RecordingSink> analytics = std::make_shared<engine::RecordingSink>();
  PlayerCharacter* hero = nullptr;
  UIAnalogStick* stick = nullptr;
  Vec2 press{0};
};

// Level 3 starts on the full start segment, with the jump pad and the ledge.
struct JumpPadContentTest : CharacterContentTest {
  JumpPadContentTest() : CharacterContentTest(3) {}
};

TEST_F(JumpPadContentTest, WalksOntoTheJumpPadRisesLandsAndDrownsInTheWater) {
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
  EXPECT_FALSE(testing::SceneFlowStates().lost->Enabled());  // landed, not drowned

  // Then off the side of the island.
  StartPress();
  const testing::FlowStates states = testing::SceneFlowStates();
  engine::Component* lost = states.lost;
  for (int i = 0; i < 600 && !lost->Enabled(); ++i)
    Push({1, 0});
  t.Release();
  ASSERT_TRUE(lost->Enabled());
  EXPECT_EQ(states.deathNotification->text, AssetAccessor::Settings()->onDrown);
  EXPECT_EQ(states.deathNotification->text, "You drowned!");
  t.Frame();
  EXPECT_EQ(analytics->Count("Level:failed:3"), 1);
}

// Level 3 crosses the bridge, where a turret stands at the enemy slot.
struct EnemyContentTest : CharacterContentTest {
  EnemyContentTest() : CharacterContentTest(3) {}

  void FindTurret() {
    turret = t->FindObjectOfType<DissolvableEnemy>();
    ASSERT_NE(turret, nullptr);
    // The bridge segment: the turret's slot, under "Slots", under it.
    bridge = turret->GetTransform().Parent()->Parent()->Parent();
    GameEvents::SceneInstance()->onOxygenDamageDealt.innerEvent.AddListener(
        [this](ProjectileDamageTrigger* hit) {
          ++hits;
          damage = hit->OxygenDamage();
        });
  }
  // A place on the bridge deck, in the segment's own coordinates.
  Vec3 OnDeck(float x, float z) { return bridge->TransformPoint({x, 0.5f, z}); }
  // Steers to `to` with the stick and stops there.
  void WalkTo(Vec3 to) {
    StartPress();
    for (int i = 0; i < 400; ++i) {
      const Vec3 d = to - HeroAt();
      if (glm::length(Vec2(d.x, d.z)) < 0.25f) break;
      Push({d.x, d.z});
    }
    t.Release();
    t.Frames(10);  // come to a stop
  }
  // Projectiles that appeared since the last call.
  int NewShots() {
    int fresh = 0;
    for (ProjectileDamageTrigger* p : t->FindObjectsOfType<ProjectileDamageTrigger>()) {
      const bool known =
          std::any_of(seen.begin(), seen.end(), [p](const auto& r) { return r.Get() == p; });
      if (known) continue;
      seen.emplace_back(p);
      ++fresh;
    }
    return fresh;
  }

  DissolvableEnemy* turret = nullptr;
  engine::Transform* bridge = nullptr;
  int hits = 0;
  float damage = 0;
  std::vector<engine::Ref<ProjectileDamageTrigger>> seen;
};

TEST_F(EnemyContentTest, ShotsCostOxygenAndADissolvedTurretHoldsFireUntilRegrown) {
  PlayToGame();
  ASSERT_FALSE(HasFailure());
  FindTurret();
  ASSERT_FALSE(HasFailure());
  // From the bridge's entrance into the volume, out of the gun's reach.
  hero->GetTransform().SetPosition(OnDeck(0.5f, 1) + Vec3(0, 1, 0));
  t.Frames(20);
  ASSERT_EQ(NewShots(), 0);
  WalkTo(OnDeck(0.5f, 5.5f));
  ASSERT_EQ(turret->CurrentState(), DissolvableEnemy::State::Attacking);

  // Standing still: the time spent costs its oxygen, every hit its damage on top.
  const float before = hero->currentOxygen;
  const int hitsBefore = hits;
  const int frames = 250;
  t.Frames(frames);
  const int taken = hits - hitsBefore;
  EXPECT_GE(taken, 2);
  EXPECT_FLOAT_EQ(damage, 6);
  const float spent = AssetAccessor::Settings()->oxygenLossPerSecond * frames * 0.02f;
  EXPECT_NEAR(hero->currentOxygen, before - spent - taken * damage, 0.05f);

  // Up to the turret: it comes apart into the backpack.
  hero->currentOxygen = 100;  // the wait for regrowth is long
  const int rock = hero->CurrentRockAmount();
  WalkTo(OnDeck(0.4f, 8));
  ASSERT_TRUE(t.RunUntil([&] { return turret->IsGrowing(); }, 600));
  t.Frames(40);
  EXPECT_EQ(hero->CurrentRockAmount(), rock + turret->totalResources);

  // Back in the volume, out of reach: no shot until it is whole again.
  WalkTo(OnDeck(0.5f, 5.5f));
  NewShots();
  const int hitsWhileDown = hits;
  // The frame in which it is whole again may already fire.
  int resumed = 0;
  for (int i = 0; i < 1000; ++i) {
    t.Frame();
    resumed = NewShots();
    if (!turret->IsGrowing()) break;
    ASSERT_EQ(resumed, 0);
  }
  ASSERT_FALSE(turret->IsGrowing());
  EXPECT_EQ(hits, hitsWhileDown);
  ASSERT_EQ(turret->CurrentState(), DissolvableEnemy::State::Attacking);
  if (resumed == 0) {
    EXPECT_TRUE(t.RunUntil([&] { return NewShots() > 0; }, 13));
  }
  EXPECT_FALSE(testing::SceneFlowStates().lost->Enabled());
}

}  // namespace
}  // namespace vorn
