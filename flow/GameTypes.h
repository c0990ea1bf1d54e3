#pragma once
// Every type authored content may name: the engine's and the game's.

#include <memory>

#include "engine/content/Reflection.h"

namespace vorn {

std::shared_ptr<engine::TypeRegistry> BuildTypeRegistry();

}  // namespace vorn
