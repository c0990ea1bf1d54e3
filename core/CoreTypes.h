#pragma once
// Registers the game core's authored types (components, assets, records,
// enums) for content loading.

#include "engine/content/Reflection.h"

namespace vorn {

void RegisterCoreTypes(engine::TypeRegistry& reg);

}  // namespace vorn
