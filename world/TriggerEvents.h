#pragma once
// Counts the activator colliders (on objects with a TriggerEventActivator)
// inside its volume, each collider separately, and raises the enter list for
// the first one in and the exit list for the last one out.
//
// On creation every collider on its object and below becomes a trigger and
// every body there is frozen in all six axes.

#include <cstdint>

#include "core/EventWrapper.h"
#include "engine/scene/Component.h"

namespace vorn {

class TriggerEvents : public engine::Component {
  ENGINE_COMPONENT(TriggerEvents)

 public:
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  EventWrapper<> onTriggerActivatorEnter;
  EventWrapper<> onTriggerActivatorExit;
  int32_t numberOfTriggerActivatorsIntersecting = 0;
};

}  // namespace vorn
