#pragma once
// The level's goal as a price: paying it in full enters the won state. Besides
// its trigger group's relay it hears the player in its own trigger volume.

#include "economy/ResourceHandInPoint.h"

namespace vorn {

class GameStateHandInTrigger : public ResourceHandInPoint {
  ENGINE_COMPONENT(GameStateHandInTrigger)

 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace vorn
