#pragma once
// Shows one screen at a time with animated switches. Declared with what the
// main-menu state uses; the screens issue gives it its screens and switching.

#include <cstdint>

#include "core/EventWrapper.h"
#include "engine/scene/Component.h"

namespace vorn {

class UIManager : public engine::Component {
  ENGINE_COMPONENT(UIManager)

 public:
  enum class ScreenType : int32_t {
    None = 0,
    Loading = 1,
    MainMenu = 2,
    Game = 3,
    GameLost = 4,
    GameWon = 5
  };

  // Raised with the screen reached when a switch has finished.
  EventWrapper<ScreenType> onTransitionComplete;
};

}  // namespace vorn
