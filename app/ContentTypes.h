#pragma once
// Every type authored content may name: the engine's and the game's.

#include <memory>
#include <string>

#include "engine/content/Reflection.h"

namespace vorn {

std::shared_ptr<engine::TypeRegistry> BuildTypeRegistry();
// The content folder shipped with this build (overridable for tests by the
// working folder's ./content when the built-in one is missing).
std::string ContentRoot();

}  // namespace vorn
