#pragma once
// The shipped content for the game's tests: every type it may name (the
// registry the executable uses), in the folder engine/testing/SourceTree.h
// finds (the one lookup of content/ for tests).

#include <cstddef>
#include <memory>

#include "engine/content/Reflection.h"
#include "engine/scene/Runtime.h"

namespace vorn {
class GameSettings;
}

namespace vorn::testing {

std::shared_ptr<engine::TypeRegistry> ShippedTypes();
// Scenes the shipped build list must hold (the game's own rule).
extern const size_t kShippedBuildListScenes;
// Makes content/ the runtime's resources, with the shipped build list.
void InstallShippedContent(engine::Runtime& rt);
// Makes content/ the runtime's resource provider (no scenes), for tests that
// load shipped templates and assets into a world of their own.
void ProvideShippedContent(engine::Runtime& rt);
// The same, and gives
// `settings` the shipped level list, so a test world generates shipped levels.
void UseShippedLevels(engine::Runtime& rt, GameSettings& settings);

}  // namespace vorn::testing
