#pragma once
// Turns the content folder's build list into the runtime's scenes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/scene/Runtime.h"

namespace engine {

// The scenes of `<contentRoot>/<buildFile>` for Runtime::SetBuildList. Each
// entry reads its scene file when the scene is loaded, through the runtime's
// resources (a ContentProvider over the same root is installed there if the
// resources have no provider yet).
std::vector<SceneEntry> LoadBuildList(const std::shared_ptr<const TypeRegistry>& registry,
                                      const std::string& contentRoot,
                                      std::string_view buildFile = "build.json");

// Installs a ContentProvider on the runtime's resources and sets the build
// list: after this, LoadSceneNow(0) starts the game.
void InstallContent(Runtime& runtime, const std::shared_ptr<const TypeRegistry>& registry,
                    const std::string& contentRoot);

}  // namespace engine
