#pragma once
// Test support: a runtime with a temporary data folder, packaged settings and
// a recording analytics sink. The level flow's scenes come on top of it in
// flow/FlowTestWorld.h.

#include <memory>

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/RecordingSink.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestRuntime.h"

namespace vorn::testing {

inline std::shared_ptr<GameSettings> CoreSettings() {
  auto s = std::make_shared<GameSettings>();
  s->startingNumberOfBlocksInBackpack = 10;
  s->OnValidate();
  return s;
}

struct CoreTestWorld {
  explicit CoreTestWorld(std::shared_ptr<GameSettings> s = CoreSettings())
      : settings(std::move(s)) {
    t->AddModule<engine::Persistence>(folder.Path());
    // The character's body needs a world.
    t->AddModule<engine::PhysicsWorld>();
    engine::Analytics::Of(t.rt()).SetSink(analytics);
    PackageSettings(t.rt(), settings);
  }

  engine::Runtime& rt() { return t.rt(); }
  engine::KeyValueStore& Store() { return t->GetModule<engine::Persistence>()->Store(); }

  engine::TempFolder folder;
  engine::testing::TestRuntime t;
  std::shared_ptr<GameSettings> settings;
  std::shared_ptr<engine::RecordingSink> analytics = std::make_shared<engine::RecordingSink>();
};

}  // namespace vorn::testing
