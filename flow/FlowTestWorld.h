#pragma once
// Test support: the core test world with the code-built preload and game
// scenes as its build list.

#include <memory>

#include "core/CoreTestWorld.h"
#include "flow/FlowScenes.h"
#include "level/LevelData.h"

namespace vorn::testing {

// Settings that let the flow run: one fixed level, no waits.
inline std::shared_ptr<GameSettings> FlowSettings(int fixedLevels = 1, int randomLevels = 0) {
  auto s = CoreSettings();
  for (int i = 0; i < fixedLevels; ++i)
    s->levels.fixedLevels.push_back({std::make_shared<LevelData>(), nullptr});
  for (int i = 0; i < randomLevels; ++i)
    s->levels.randomLevels.push_back({std::make_shared<LevelData>(), nullptr});
  s->OnValidate();
  return s;
}

struct FlowTestWorld : CoreTestWorld {
  explicit FlowTestWorld(std::shared_ptr<GameSettings> s = FlowSettings())
      : CoreTestWorld(std::move(s)) {
    t->SetBuildList(GameBuildList());
  }
};

}  // namespace vorn::testing
