#pragma once
// The paused phase: enabled exactly while the pause screen is open. Entering
// it stops game time (the runtime's pause: oxygen, routines, enemies, flights
// and physics stand still) and raises onGamePaused, which opens the pause
// screen; leaving it lets time run again (also when it leaves with the scene:
// a restart, a wipe), as the clock outlives the scene. The return to play
// raises onGameResumed (flow/LevelFlow.cpp).

#include "core/SceneSingleton.h"

namespace vorn {

class PauseState : public SceneSingleton<PauseState> {
  ENGINE_COMPONENT(PauseState)

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vorn
