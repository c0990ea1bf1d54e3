#pragma once
// Test support: a runtime with a temporary data folder, packaged settings, a
// recording analytics sink and the code-built preload and game scenes.

#include <memory>

#include "core/AssetAccessor.h"
#include "core/CoreScenes.h"
#include "core/GameSettings.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/RecordingSink.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestRuntime.h"
#include "level/LevelData.h"

namespace vorn::testing {

// Settings that let the flow run: one fixed level, no waits.
inline std::shared_ptr<GameSettings> FlowSettings(int fixedLevels = 1, int randomLevels = 0) {
  auto s = std::make_shared<GameSettings>();
  for (int i = 0; i < fixedLevels; ++i)
    s->levels.fixedLevels.push_back({std::make_shared<LevelData>(), nullptr});
  for (int i = 0; i < randomLevels; ++i)
    s->levels.randomLevels.push_back({std::make_shared<LevelData>(), nullptr});
  s->startingNumberOfBlocksInBackpack = 10;
  s->OnValidate();
  return s;
}

struct CoreTestWorld {
  explicit CoreTestWorld(std::shared_ptr<GameSettings> s = FlowSettings())
      : settings(std::move(s)) {
    t->AddModule<engine::Persistence>(folder.Path());
    // The character's body needs a world.
    t->AddModule<engine::PhysicsWorld>();
    engine::Analytics::Of(t.rt()).SetSink(analytics);
    PackageSettings(t.rt(), settings);
    t->SetBuildList(CoreBuildList());
  }

  engine::Runtime& rt() { return t.rt(); }
  engine::KeyValueStore& Store() { return t->GetModule<engine::Persistence>()->Store(); }

  engine::TempFolder folder;
  engine::testing::TestRuntime t;
  std::shared_ptr<GameSettings> settings;
  std::shared_ptr<engine::RecordingSink> analytics = std::make_shared<engine::RecordingSink>();
};

}  // namespace vorn::testing
