#pragma once
// Something an interactable trigger makes act when the player presses the
// interact button inside its volume.

#include "engine/scene/Component.h"

namespace vorn {

class Interactable : public engine::Component {
 public:
  virtual void Interact() = 0;
};

}  // namespace vorn
