#pragma once
// The preload and game scenes built in code, with every scene-single
// component of the level flow exactly once. Tests use them; the authored
// scenes under content/ hold the same objects.
//
// The game scene is one root so that leaving it disables every component
// before any is destroyed: the game state stores its progress while the
// character and the save-data manager are still there.

#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

// "Preload" (PreloadSceneManager) and "Analytics" (AnalyticsManager, which
// moves itself out of scene loading).
std::vector<std::unique_ptr<engine::Object>> BuildPreloadScene(engine::Runtime& rt);
std::vector<std::unique_ptr<engine::Object>> BuildGameScene(engine::Runtime& rt);
// Both, as build indices 0 and 1.
std::vector<engine::SceneEntry> GameBuildList();

}  // namespace vorn
