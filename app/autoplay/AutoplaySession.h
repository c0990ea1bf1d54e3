#pragma once
// Levels played by the bot in a row, for the app's --autoplay: one line per
// level ("autoplay: level 3 won in 162.4 s (9744 frames)"), a loss or a stall
// with its cause, the bot's own cost per frame (wall clock, so soaks see what
// the bot adds to them), and at each level's start the live object and component
// counts and the resident memory, so soak runs can compare level starts.
//
// A level's clock starts when its main menu is in place (the level is built)
// and counts game time; a level not finished in kLevelCapSeconds fails.
// After a win the next-level control is pressed until `levels` were won;
// the first loss ends the run.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/autoplay/AutoplayBot.h"

namespace engine {
class Runtime;
}

namespace vorn {

class AutoplaySession {
 public:
  static constexpr double kLevelCapSeconds = 15 * 60;

  AutoplaySession(int levels, std::FILE* out) : levels_(levels), out_(out) {}
  // Pause and resume once in the middle of every level ("autoplay: level 2
  // paused and resumed 10.0 s into play (frame 2380)", the frame in which the
  // pause screen stood).
  void SetPauseOnce(bool on) { bot_.SetPauseOnce(on); }

  // Called before every frame: lets the bot play it, and asks the runtime to
  // quit once the run has its outcome.
  void BeforeFrame(engine::Runtime& rt);
  // After the run: reports a run cut short (frame limit, closed window).
  void Finish(const engine::Runtime& rt);

  bool Done() const { return done_; }
  // The level being played (from the store, at its start), and whether one
  // has started and not ended.
  int Level() const { return level_; }
  bool InLevel() const { return inLevel_ && !done_; }
  int LevelsWon() const { return won_; }
  // 0 only when every level asked for was won.
  int ExitCode() const { return done_ && won_ == levels_ ? 0 : 1; }

 private:
  void OnLevelStart(const engine::Runtime& rt);
  void OnWon(engine::Runtime& rt);
  void End(engine::Runtime& rt, const std::string& line);
  std::string Elapsed(const engine::Runtime& rt) const;

  AutoplayBot bot_;
  int levels_;
  std::FILE* out_;
  int won_ = 0;
  int level_ = 0;  // the level number being played
  bool inLevel_ = false;
  bool awaitingNext_ = false;
  bool done_ = false;
  int64_t startFrame_ = 0;
  double startTime_ = 0;
  // The bot's frames in this level and the time they took.
  std::chrono::steady_clock::duration botTime_{};
  int64_t botFrames_ = 0;
};

}  // namespace vorn
