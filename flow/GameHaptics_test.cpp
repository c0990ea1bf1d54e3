// The shipped game felt through the haptics layer: level 1 loaded with the
// shipped content and every moment raised the way the game raises it; each
// is felt once, with its own strength.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "character/PlayerCharacter.h"
#include "core/GameEvents.h"
#include "economy/UnlockableLand.h"
#include "engine/app/haptics/Haptics.h"
#include "engine/log/Log.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::HapticKind;

// Members are built in this order and destroyed in reverse: the folder outlasts the runtime that
// keeps its data there, and the runtime exists before the haptics reference is taken from it.
struct ShippedLevelOne {
  engine::TempFolder folder{"vorn-game-haptics"};
  engine::testing::TestRuntime t;
  engine::Haptics& haptics;

  ShippedLevelOne() : haptics(t->AddModule<engine::Haptics>()) {
    t->AddModule<engine::Persistence>(folder.Path() / "data");
    t->AddModule<engine::PhysicsWorld>();
    t->AddModule<engine::UiModule>();
    testing::InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    t.Frame();
  }
};

TEST(GameHaptics, EveryMomentOfPlayIsFeltOnceWithItsOwnStrength) {
  ShippedLevelOne level;
  ASSERT_TRUE(testing::TouchToPlay(level.t));
  engine::Runtime& rt = level.t.rt();
  auto* hero = rt.FindObjectOfType<PlayerCharacter>();
  GameEvents* events = GameEvents::SceneInstance();
  auto* plot = rt.FindObjectOfType<UnlockableLand>();
  ASSERT_TRUE(hero && events && plot);
  using Paid = ResourceHandInPoint::ResourceType;
  struct Moment {
    const char* what;
    std::function<void()> raise;
    HapticKind felt;
  };
  // The win has to stay last, since its pattern is read from the newest entry after the loop.
  const std::vector<Moment> moments = {
      {"a block of wood collected", [&] { hero->AddWood(1); }, HapticKind::Light},
      {"a rock collected", [&] { hero->onRocksAdded.Invoke(1); }, HapticKind::Light},
      {"a plot paid", [&] { plot->onResourcePaid.Invoke(Paid::Wood); }, HapticKind::Medium},
      {"a plot unlocking", [&] { events->onLandUnlocked.Invoke(); }, HapticKind::Medium},
      {"an enemy's hit", [&] { events->onOxygenDamageDealt.Invoke(nullptr); }, HapticKind::Strong},
      {"the character's death", [&] { hero->onCharacterDied.Invoke(); }, HapticKind::Strong},
      {"the level won", [&] { events->onGameWonStateEntered.Invoke(); }, HapticKind::Pattern},
  };
  // Nothing is felt before play asks for it (the menu, the first touch).
  EXPECT_TRUE(level.haptics.Recent().empty());
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    // Counted before the call, so a moment felt twice fails just as one not felt does. No frame
    // runs before the check, so the feedback has to come within the call itself.
    const size_t before = level.haptics.Recent().size();
    m.raise();
    // ASSERT and not EXPECT, because the next line needs an entry to read.
    ASSERT_EQ(level.haptics.Recent().size(), before + 1);
    EXPECT_EQ(level.haptics.Recent().back().kind, m.felt);
    level.t.Frames(12);  // past the light taps' cap
  }
  EXPECT_GT(level.haptics.Recent().back().pattern.size(), 1u) << "a win is a pattern";
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(GameHaptics, ABackpackFillingInOneFrameIsOneTapAndTheSettingOffSilencesPlay) {
  ShippedLevelOne level;
  ASSERT_TRUE(testing::TouchToPlay(level.t));
  auto* hero = level.t->FindObjectOfType<PlayerCharacter>();
  ASSERT_NE(hero, nullptr);
  // No frame runs between the five calls, so they fall in one moment and have to merge into a
  // single light tap.
  for (int i = 0; i < 5; ++i)
    hero->AddWood(1);
  EXPECT_EQ(level.haptics.Count(HapticKind::Light), 1);
  level.haptics.SetEnabled(false);
  // Lets the light-tap cap run out, so that the silence that follows comes from the setting and
  // not from the cap.
  level.t.Frames(12);
  hero->AddWood(1);
  GameEvents::SceneInstance()->onLandUnlocked.Invoke();
  // Still the one tap from the loop: neither the light tap for the wood nor the medium one for the
  // unlock was recorded.
  EXPECT_EQ(level.haptics.Recent().size(), 1u);
}

}  // namespace
}  // namespace vorn
