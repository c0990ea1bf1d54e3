#pragma once
// The backpack-full sign above the character: Show keeps it up for the
// settings' show time after the last call, Hide takes it down at once.
// Declared with the two calls the character makes; the HUD issue adds the
// countdown and the sign's orientation.

#include "engine/scene/Component.h"

namespace vorn {

class BackpackFullUI : public engine::Component {
  ENGINE_COMPONENT(BackpackFullUI)

 public:
  void Show();
  void Hide();

  float showTimeLeft = 0;
};

}  // namespace vorn
