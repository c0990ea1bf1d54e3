#pragma once
// The level's goal volume: the player's collider entering it wins the level.
// A second entry (or a win already entered another way) changes nothing,
// because enabling an enabled state has no effect.

#include "engine/scene/Component.h"

namespace vorn {

class GameStateWinTrigger : public engine::Component {
  ENGINE_COMPONENT(GameStateWinTrigger)

 public:
  void OnTriggerEnter(engine::Collider& other) override;
  // The same for an entering object (what the trigger callback passes on).
  void OnObjectEntered(const engine::Object& other);
};

}  // namespace vorn
