#pragma once
// The bot that plays a level through the primary pointer alone, as a finger
// would: it touches the main menu once its screen is in place, steers with
// the on-screen stick, lifts the finger to stop or to let a jump pad throw
// the character, and clicks screen controls after checking that the press
// lands on them.
//
// It sees the scene through a const runtime and writes nothing but the
// pointer: no game operation is called and no value is set, so a level it
// wins is a level a player can win.
//
// Its parts: the level's route (level/Route) and the reading of the way
// (flow/NextGoal), both shared with the guide arrow, what stands in the way
// and the way round it (Terrain, GroundGrid, Way), the plan of errands
// (Errands) and the
// finger on the pointer (Finger). This class plays the menu and the level's
// frames with them and watches for progress. What the level does not hold
// is skipped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/Errands.h"
#include "app/autoplay/Finger.h"
#include "app/autoplay/PauseOnce.h"
#include "app/autoplay/Way.h"
#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "level/Route.h"

namespace engine {
class Runtime;
}

namespace vorn {

class LevelGenerator;
class PlayerCharacter;

class AutoplayBot {
 public:
  enum class Outcome { Playing, Won, Lost, Stalled };

  // No progress for this long (game seconds) is a stall.
  static constexpr float kStallSeconds = 30.0f;

  // Plays one frame: reads the scene as it stands before the frame, then
  // sets the pointer for it.
  Outcome Frame(const engine::Runtime& rt, engine::Input& input);
  // After a win: press the next-level control once the won screen is in
  // place; the next level's scene is then played as a new level.
  void RequestNextLevel() { nextLevelRequested_ = true; }
  // What ended the level (the loss's cause, the stall's target), or what the
  // bot is doing now.
  const std::string& Cause() const { return cause_; }
  // Pauses and resumes once in every level, through the pause button.
  void SetPauseOnce(bool on) {
    pause_ = on ? std::optional<autoplay::PauseOnce>(std::in_place) : std::nullopt;
  }
  // The level's pause ended since the last call.
  std::optional<autoplay::PauseOnce::Resumed> TakePauseResumed() {
    return pause_ ? pause_->TakeResumed() : std::nullopt;
  }
  // A new level scene started since the last call.
  bool TakeLevelStart();
  // Land ids of the plots the bot paid for this level, in order.
  const std::vector<int32_t>& UnlockedPlots() const { return errands_.UnlockedPlots(); }
  // Game seconds of this level spent idle: frames in which the character got
  // no nearer to anything it needs and carried nothing it can hand in, as
  // while waiting for a source to grow back.
  double IdleSeconds() const { return idleSeconds_; }
  // Counts the frame since the last call as idle or not: it is not when the
  // character moved, took blocks or money in or out, refilled oxygen, pulled
  // a source apart (its pieces still flying in count), or carries blocks
  // that a plot on the way or the goal still takes. Reads, never steers.
  void WatchIdle(const engine::Runtime& rt, const PlayerCharacter& player);

 private:
  using Waypoint = autoplay::Errands::Waypoint;
  enum class Menu { WaitForMenu, Touching, Playing };

  void StartLevel(const LevelGenerator& generator);
  bool LevelChanged(const engine::Runtime& rt);
  Outcome PlayFrame(const engine::Runtime& rt, engine::Input& input);
  void MenuFrame(const engine::Runtime& rt, engine::Input& input);
  bool PressNextLevel(const engine::Runtime& rt, engine::Input& input);

  void TrackProgress(const engine::Runtime& rt, const PlayerCharacter& player,
                     const Waypoint& target);

  std::shared_ptr<engine::LifeToken> level_;
  bool levelStarted_ = false;
  bool nextLevelRequested_ = false;
  Menu menu_ = Menu::WaitForMenu;
  Route route_;
  autoplay::Way way_;
  autoplay::Errands errands_;
  autoplay::Finger finger_;
  std::optional<autoplay::PauseOnce> pause_;
  std::string cause_;

  // Progress watch.
  std::string watchedTarget_;
  float bestDistance_ = 0;
  double lastProgress_ = 0;
  int carried_ = 0;  // wood, rock and money together: gathering and paying is progress

  // Idle watch: where the character was and what it held at the last frame.
  struct Seen {
    engine::Vec3 at{0};
    int carried = 0;
    float oxygen = 0;
    double time = 0;
    double fixedTime = 0;
  };
  std::optional<Seen> lastSeen_;
  double idleSeconds_ = 0;
};

}  // namespace vorn
