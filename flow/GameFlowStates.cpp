/*
 * Answers whether the level is being played, won or lost by asking LevelFlow, and hands requests
 * to enter the lost or won state to it as transitions; no phase is stored here that could fall
 * behind.
 */
#include "flow/GameFlowStates.h"

#include "flow/LevelFlow.h"

namespace vorn {

bool GameFlowStates::IsPlaying() const {
  return LevelFlow::In(LevelPhase::Playing);
}

bool GameFlowStates::IsWon() const {
  return LevelFlow::In(LevelPhase::Won);
}

bool GameFlowStates::IsLost() const {
  return LevelFlow::In(LevelPhase::Lost);
}

void GameFlowStates::EnterLostState(const std::string& cause) {
  LevelFlow::Take(LevelTransition::LostEntered, cause);
}

void GameFlowStates::EnterWonState() {
  LevelFlow::Take(LevelTransition::WonEntered);
}

}  // namespace vorn
