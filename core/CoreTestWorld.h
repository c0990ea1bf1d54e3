#pragma once
// Test support: the root test world (core/TestWorld.h) with packaged settings
// and a recording analytics sink. The level flow's scenes come on top of it
// in flow/FlowTestWorld.h, the character in character/CharacterTestWorld.h.

#include <memory>

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "core/TestWorld.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/RecordingSink.h"

namespace vorn::testing {

inline std::shared_ptr<GameSettings> CoreSettings() {
  auto s = std::make_shared<GameSettings>();
  s->startingNumberOfBlocksInBackpack = 10;
  s->OnValidate();
  return s;
}

struct CoreTestWorld : TestWorld {
  explicit CoreTestWorld(std::shared_ptr<GameSettings> s = CoreSettings(),
                         float frameTime = 1.0f / 60.0f)
      : TestWorld(frameTime), settings(std::move(s)) {
    engine::Analytics::Of(t.rt()).SetSink(analytics);
    PackageSettings(t.rt(), settings);
  }

  std::shared_ptr<GameSettings> settings;
  std::shared_ptr<engine::RecordingSink> analytics = std::make_shared<engine::RecordingSink>();
};

}  // namespace vorn::testing
