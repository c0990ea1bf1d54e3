#pragma once
// The one way to the settings asset. The accessor sits on an object template
// among the packaged resources (files in any folder named "Resources"), so it
// is found without any scene and without reading other content: the first
// read of Instance() lists them by path, loads them in order and keeps the
// first accessor for the life of the runtime.

#include <memory>

#include "core/GameSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

namespace vorn {

class AssetAccessor : public engine::Component {
  ENGINE_COMPONENT(AssetAccessor)

 public:
  // The accessor of the packaged resources; null (with an error line) when
  // none is packaged. A failed lookup is tried again on the next read.
  static AssetAccessor* Instance();
  // The settings of the accessor of the current runtime, or null.
  static vorn::GameSettings* Settings();

  vorn::GameSettings* GameSettings() const { return gameSettings.get(); }

  std::shared_ptr<vorn::GameSettings> gameSettings;
};

// Packages an accessor for `settings` among the runtime's resources, as the
// authored Resources folder does for the shipped settings.
void PackageSettings(engine::Runtime& rt, std::shared_ptr<GameSettings> settings);

}  // namespace vorn
