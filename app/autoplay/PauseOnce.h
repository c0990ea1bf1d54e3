#pragma once
// The bot's pause: once per level, some way into play, it taps the HUD's
// pause button, waits on the pause screen for a second of frames while
// checking that game time stands still, and taps Resume; play then goes on
// where it stood. Through the pointer only, as a player would. A pause it
// did not ask for (a lost focus in a window run) it resumes the same way.

#include <cstdint>
#include <optional>
#include <string>

#include "app/autoplay/Finger.h"
#include "engine/input/Input.h"

namespace engine {
class Runtime;
}

namespace vorn::autoplay {

class PauseOnce {
 public:
  // Game seconds of play before the pause.
  static constexpr double kAfterPlaySeconds = 10;
  // Frames spent on the pause screen.
  static constexpr int kPausedFrames = 60;

  // A pause the bot did not ask for (the window lost its focus): taps Resume.
  // True while the game is paused.
  static bool ResumeUnasked(const engine::Runtime& rt, engine::Input& input, Finger& finger);

  // A new level: the pause is due again.
  void Reset();
  // Plays this frame when the pause is under way (or falls due): true while
  // it holds the finger, so the bot does nothing else this frame.
  bool Frame(const engine::Runtime& rt, engine::Input& input, Finger& finger);
  // Game time moved on the pause screen (the cause says how far).
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  // The pause ended since the last call: the game seconds of play at which
  // it began, and the runtime's frame in which the pause screen first stood.
  struct Resumed {
    double playSeconds = 0;
    int64_t screenFrame = 0;
  };
  std::optional<Resumed> TakeResumed();

 private:
  enum class Step { Waiting, Opening, Paused, Resuming, Done };

  Step step_ = Step::Waiting;
  std::optional<double> playStart_;
  double pausedTime_ = 0;  // game time when the screen came
  int pausedFrames_ = 0;
  int64_t screenFrame_ = 0;
  bool resumed_ = false;
  std::string failure_;
};

}  // namespace vorn::autoplay
