#pragma once
// Runs the loading phase of a game scene: on creation it announces the level
// (onLevelAwake), applies the frame-rate and level-override settings, sets
// gravity, switches every game state off and starts generation; once the
// level is built and the minimum loading time is over it hands over to the
// main menu. The whole graph of states: flow/README.md; the transitions it
// takes: flow/LevelFlow.h.
//
// Its execution order is later than that of every onLevelAwake listener (the
// screen manager, the player character, ...), so their creation steps have
// added their listeners before this one raises the event.

#include "core/ExecutionOrder.h"
#include "engine/scene/Component.h"

namespace vorn {

class LevelManager : public engine::Component {
  ENGINE_COMPONENT(LevelManager)

 public:
  static constexpr int kGameSceneIndex = 1;
  int ExecutionOrder() const override { return order::kLevelManager; }

  void Awake() override;
  void Update() override;

  // Loads the game scene again: the next level, or a retry. Called by the
  // authored controls of the lost and won screens.
  void ReloadLevel();

  float loadingScreenTimeLeft = 0;
};

}  // namespace vorn
