#pragma once
// Registers the game interface's authored types (screen manager, HUD) for
// content loading.

#include "engine/content/Reflection.h"

namespace vorn {

void RegisterUiGameTypes(engine::TypeRegistry& reg);

}  // namespace vorn
