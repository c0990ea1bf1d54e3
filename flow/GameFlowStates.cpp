/*
 * A state counts as entered while its component is enabled, so the queries read that flag and the
 * requests set it, a loss going through Enter so that its cause is shown.
 */
#include "flow/GameFlowStates.h"

#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameWonState.h"

namespace vorn {

namespace {

// A scene without the state answers false.
template <class State>
bool IsEnabled() {
  const State* state = State::SceneInstance();
  return state && state->Enabled();
}

}  // namespace

bool GameFlowStates::IsPlaying() const {
  return IsEnabled<GameState>();
}

bool GameFlowStates::IsWon() const {
  return IsEnabled<GameWonState>();
}

bool GameFlowStates::IsLost() const {
  return IsEnabled<GameLostState>();
}

void GameFlowStates::EnterLostState(const std::string& cause) {
  if (GameLostState* lost = GameLostState::SceneInstance()) lost->Enter(cause);
}

void GameFlowStates::EnterWonState() {
  if (GameWonState* won = GameWonState::SceneInstance()) won->SetEnabled(true);
}

}  // namespace vorn
