/*
 * Turns pause, resume and restart requests into LevelFlow transitions, checking the phase before
 * each one and reporting whether the transition was taken.
 */
#include "flow/PauseControl.h"

#include "flow/LevelFlow.h"

namespace vorn {

void PauseControl::Update() {
  if (GetRuntime().GetInput().BackPressed()) Back();
}

void PauseControl::OnApplicationPause(bool paused) {
  if (paused) Open();
}

bool PauseControl::Open() {
  if (!LevelFlow::In(LevelPhase::Playing) || LevelFlow::In(LevelPhase::Won)) return false;
  return LevelFlow::Take(LevelTransition::PauseOpened);
}

bool PauseControl::Resume() {
  if (!LevelFlow::In(LevelPhase::Paused)) return false;
  return LevelFlow::Take(LevelTransition::PauseClosed);
}

bool PauseControl::Restart() {
  if (!LevelFlow::In(LevelPhase::Paused)) return false;
  return LevelFlow::Take(LevelTransition::PauseRestarted);
}

void PauseControl::Back() {
  // Resume goes first and reports whether it acted, so one press cannot both close the pause and
  // reopen it.
  if (!Resume()) Open();
}

}  // namespace vorn
