#pragma once
// Marks an object whose colliders TriggerEvents volumes count.

#include "engine/scene/Component.h"

namespace vorn {

class TriggerEventActivator : public engine::Component {
  ENGINE_COMPONENT(TriggerEventActivator)
};

}  // namespace vorn
