/*
 * The lost state is this component being enabled: Awake switches it off, and enabling it disables
 * the character and raises onGameLost.
 */
#include "flow/GameLostState.h"

#include "core/GameEvents.h"

namespace vorn {

void GameLostState::Awake() {
  SetEnabled(false);
}

void GameLostState::Enter(const std::string& cause) {
  // Written before enabling, so the text is in place when the loss is announced.
  if (deathNotification) deathNotification->text = cause;
  SetEnabled(true);
}

void GameLostState::OnEnable() {
  if (playerCharacter) playerCharacter->SetEnabled(false);
  if (GameEvents* events = GameEvents::SceneInstance()) events->onGameLost.Invoke();
}

}  // namespace vorn
