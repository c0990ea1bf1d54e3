#pragma once
// The level flow as the game's subsystems see it: whether the level is being
// played, has been won or has been lost, and the two ways a level ends.
//
// The flow's state components (flow/) sit above every subsystem, since they
// steer the character, the screens and the cameras. A subsystem that must know
// the state of play, or that ends the level, asks the scene's GameFlow rather
// than naming a state. The game scene carries the flow's one implementation
// (flow/GameFlowStates.h), which asks the flow's table (flow/LevelFlow.h).

#include <string>

#include "core/SceneSingleton.h"

namespace vorn {

class GameFlow : public SceneSingleton<GameFlow> {
 public:
  // GameState is enabled: from the main menu's first touch to a death or win.
  virtual bool IsPlaying() const = 0;
  virtual bool IsWon() const = 0;
  virtual bool IsLost() const = 0;
  // GameLostState.Enter(cause): within the call the lost state shows the
  // cause, disables the player character and raises GameEvents.onGameLost.
  virtual void EnterLostState(const std::string& cause) = 0;
  // Enables GameWonState; entering it again has no effect.
  virtual void EnterWonState() = 0;

  // Shorthands over the scene's flow; a scene without one is not in play.
  static bool Playing() {
    const GameFlow* flow = SceneInstance();
    return flow && flow->IsPlaying();
  }
  static bool Won() {
    const GameFlow* flow = SceneInstance();
    return flow && flow->IsWon();
  }
  static bool Lost() {
    const GameFlow* flow = SceneInstance();
    return flow && flow->IsLost();
  }
};

}  // namespace vorn
