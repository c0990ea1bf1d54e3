#pragma once
// Marks the won screen's controls; it has no state and no behaviour.

#include "engine/scene/Component.h"

namespace vorn {

class GameWonUIController : public engine::Component {
  ENGINE_COMPONENT(GameWonUIController)
};

}  // namespace vorn
