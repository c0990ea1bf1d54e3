#pragma once
// The level label of the loading screen.

#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

class LoadingScreenController : public SceneSingleton<LoadingScreenController> {
  ENGINE_COMPONENT(LoadingScreenController)

 public:
  // "LEVEL " and the current level number; called by the authored screen.
  void Startup();

  engine::Ref<engine::UiLabel> levelNumberText;
  engine::Ref<engine::UiLabel> levelNameText;
};

}  // namespace vorn
