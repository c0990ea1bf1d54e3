#pragma once
// Test support for the economy on shipped levels: the root test world
// (core/TestWorld.h) with the UI module, which loads the shipped content and
// plays into the level, and the character stood on the ground of a trigger
// volume.

#include <gtest/gtest.h>

#include <algorithm>

#include "character/PlayerCharacter.h"
#include "core/TestWorld.h"
#include "economy/UnlockableAssembledLand.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiModule.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn::testing {

// The level's first assembled plot in level order (the nearest to its start).
inline UnlockableAssembledLand* FirstAssembledPlot(engine::Runtime& rt) {
  auto plots = rt.FindObjectsOfType<UnlockableAssembledLand>();
  if (plots.empty()) return nullptr;
  return *std::min_element(plots.begin(), plots.end(), [](auto* a, auto* b) {
    return a->GetTransform().Position().z < b->GetTransform().Position().z;
  });
}

struct ShippedLevelTest : ::testing::Test, TestWorld {
  ShippedLevelTest() : TestWorld(0.02f) { t->AddModule<engine::UiModule>(); }

  // The save the level starts from (Store()): set it before LoadShippedLevel.

  void LoadShippedLevel() {
    InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    t.Frame();
  }

  void PlayToGame() {
    ASSERT_TRUE(TouchToPlay(t));
    hero = t->FindObjectOfType<PlayerCharacter>();
    ASSERT_NE(hero, nullptr);
  }

  // Stands the character on the ground of a volume, its oxygen topped up.
  void StandIn(const engine::Object& volume) {
    engine::Vec3 at = volume.GetTransform().Position();
    at.y += hero->Height() / 2 + 0.05f;
    hero->GetTransform().SetPosition(at);
    hero->currentOxygen = Character::kOxygenCeiling;
  }

  PlayerCharacter* hero = nullptr;
};

}  // namespace vorn::testing
