#pragma once
// Every type authored content may name: the engine's and the game's.

#include <cstddef>
#include <memory>

#include "engine/content/Reflection.h"

namespace vorn {

std::shared_ptr<engine::TypeRegistry> BuildTypeRegistry();
// Scenes the build list must hold: the preload scene and, at index 1, the
// game scene every level is played in.
constexpr size_t kBuildListScenes = 2;

}  // namespace vorn
