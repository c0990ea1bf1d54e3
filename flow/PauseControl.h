#pragma once
// What opens and closes the pause screen: the HUD's pause button (Open), the
// screen's Resume and Restart level buttons, the back key (Escape, a phone's
// back key), which opens it in play and closes it when open, and the
// application losing its focus, being minimised or hidden, after which the
// player comes back to a paused game.
//
// The pause opens only in play, before a win: the menu, the lost and the won
// screens already wait for the player. A request that does not fit the phase
// is ignored quietly (the back key can come at any time).

#include "core/SceneSingleton.h"

namespace vorn {

class PauseControl : public SceneSingleton<PauseControl> {
  ENGINE_COMPONENT(PauseControl)

 public:
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // True when the pause screen was opened.
  bool Open();
  // Back to play where it stood.
  bool Resume();
  // The level again, as after a loss but without one.
  bool Restart();
  // The back key: opens in play, resumes when paused.
  void Back();
};

}  // namespace vorn
