#pragma once
// The content check: loads every scene, template and asset under a content
// root, runs validation, and reports every problem as an error line naming
// the file and the JSON location. Returns the number of problems (error lines
// written), so a command can exit non-zero when there is one. The build list
// must exist and name at least `scenesNeeded` scenes (the game loads scenes by
// index, so a short list fails only once play reaches the missing one).

#include <cstddef>
#include <string>

#include "engine/content/Reflection.h"

namespace engine {

int CheckContent(const std::string& contentRoot, const TypeRegistry& registry,
                 size_t scenesNeeded = 1);

}  // namespace engine
