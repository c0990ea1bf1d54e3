#pragma once
// Forwards the player's entering and leaving of its trigger volume (a
// collider tagged "Player") to two authored event lists; the hand-in points
// hang their logic on them. Declared outside the game's namespace, like the
// content that names it.

#include "core/EventWrapper.h"
#include "engine/scene/Component.h"

class TriggerRelay : public engine::Component {
  ENGINE_COMPONENT(TriggerRelay)

 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  vorn::EventWrapper<> onTriggerEnter;
  vorn::EventWrapper<> onTriggerExit;
};
