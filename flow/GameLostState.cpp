/*
 * Starts disabled, and does its work on being enabled: it switches the character off and then
 * announces onGameLost, so listeners already find the character disabled. Enter passes the cause
 * to LevelFlow as a transition and does not enable the component itself.
 */
#include "flow/GameLostState.h"

#include "core/GameEvents.h"
#include "flow/LevelFlow.h"

namespace vorn {

void GameLostState::Awake() {
  SetEnabled(false);
}

void GameLostState::Enter(const std::string& cause) {
  LevelFlow::Take(LevelTransition::LostEntered, cause);
}

void GameLostState::OnEnable() {
  if (playerCharacter) playerCharacter->SetEnabled(false);
  if (GameEvents* events = GameEvents::SceneInstance()) events->onGameLost.Invoke();
}

}  // namespace vorn
