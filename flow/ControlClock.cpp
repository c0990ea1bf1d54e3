#include "flow/ControlClock.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"

namespace vorn {
namespace {

void LogSeconds(const char* what, double seconds) {
  char line[64];
  std::snprintf(line, sizeof line, "%s: %.2f s", what, seconds);
  engine::Log::Info(line);
}

}  // namespace

void ControlClock::OnEnable() {
  if (!sceneChanged_.Empty()) return;
  sceneChanged_.Add(GetRuntime().onActiveSceneChanged.Connect(
      [this](int previous, int next) { OnSceneChanged(previous, next); }));
}

void ControlClock::OnDestroy() {
  sceneChanged_.Clear();
}

// A retry reloads the scene that was lost, in the frame of the tap.
void ControlClock::OnSceneChanged(int, int) {
  if (lost_) retryAt_ = GetRuntime().GetTime().realtimeSinceStartup;
  lost_ = playing_ = false;
}

// The stick moves the character from the frame the game state is on.
void ControlClock::Update() {
  const GameLostState* lostState = GameLostState::SceneInstance();
  if (lostState && lostState->IsActiveAndEnabled()) lost_ = true;
  const GameState* game = GameState::SceneInstance();
  const bool playing = game && game->IsActiveAndEnabled();
  const bool began = playing && !playing_;
  playing_ = playing;
  if (!began) return;
  const double now = GetRuntime().GetTime().realtimeSinceStartup;
  if (!launchTimed_) {
    launchTimed_ = true;
    LogSeconds("time to control", now);
  } else if (retryAt_) {
    LogSeconds("time to control after retry", now - *retryAt_);
  }
  retryAt_.reset();
}

}  // namespace vorn
