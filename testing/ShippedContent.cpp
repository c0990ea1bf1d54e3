/*
 * Joins the engine's content loading to the game's type registry, so a test can take the content
 * folder as a full install or as a resource provider alone.
 */
#include "testing/ShippedContent.h"

#include "core/GameSettings.h"
#include "engine/content/BuildList.h"
#include "engine/content/ContentProvider.h"
#include "engine/testing/SourceTree.h"
#include "flow/GameTypes.h"

namespace vorn::testing {

const size_t kShippedBuildListScenes = kBuildListScenes;

std::shared_ptr<engine::TypeRegistry> ShippedTypes() {
  return BuildTypeRegistry();
}

void InstallShippedContent(engine::Runtime& rt) {
  engine::InstallContent(rt, ShippedTypes(), engine::testing::ContentRoot());
}

void ProvideShippedContent(engine::Runtime& rt) {
  rt.GetResources().SetProvider(std::make_shared<engine::ContentProvider>(
      ShippedTypes(), engine::testing::ContentRoot(), rt.GetResources()));
}

void UseShippedLevels(engine::Runtime& rt, GameSettings& settings) {
  ProvideShippedContent(rt);
  // Load needs the provider set just above; if it yields nothing, `settings` keeps the levels it
  // had.
  if (auto shipped = rt.GetResources().Load<GameSettings>("settings/GameSettings.json"))
    settings.levels = shipped->levels;
}

}  // namespace vorn::testing
