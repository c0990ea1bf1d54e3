#pragma once
// The in-game HUD. Declared for the level flow (the won state switches it
// off); the HUD issue completes it.

#include "core/SceneSingleton.h"

namespace vorn {

class GameUIController : public SceneSingleton<GameUIController> {
  ENGINE_COMPONENT(GameUIController)
};

}  // namespace vorn
