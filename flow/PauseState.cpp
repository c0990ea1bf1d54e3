#include "flow/PauseState.h"

#include "core/GameEvents.h"

namespace vorn {

void PauseState::Awake() {
  SetEnabled(false);
}

void PauseState::OnEnable() {
  GetRuntime().GetTime().paused = true;
  if (GameEvents* events = GameEvents::SceneInstance()) events->onGamePaused.Invoke();
}

// Quietly: the scene may be going away (a restart); a resume to play raises
// onGameResumed as its own step.
void PauseState::OnDisable() {
  GetRuntime().GetTime().paused = false;
}

}  // namespace vorn
