#pragma once
// Registers the character subsystem's authored types for content loading.

#include "engine/content/Reflection.h"

namespace vorn {

void RegisterCharacterTypes(engine::TypeRegistry& reg);

}  // namespace vorn
