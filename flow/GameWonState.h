#pragma once
// The won state: stops the character and the HUD, waits the pop-up delay,
// advances the level counter (wiping the land data when a new level cycle
// begins), stores the progress at once and announces onGameWonStateEntered.
// The game state stays enabled and stores again when the scene is left.

#include "core/SceneSingleton.h"
#include "engine/routine/Routine.h"

namespace vorn {

class GameWonState : public SceneSingleton<GameWonState> {
  ENGINE_COMPONENT(GameWonState)

 public:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Won();
};

}  // namespace vorn
