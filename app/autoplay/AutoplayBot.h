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
// The plan, rebuilt from the scene every frame: follow the placed segments
// from entrance to exit; before a hand-in point on the way (each locked plot
// near the route, in route order, then the goal), gather what its price
// still needs from the nearest source and stand in its volume to pay, and
// by a plot just paid wait until its land is in place; go back to oxygen
// before the tank runs low; keep out of enemy volumes. A plot too far from
// the oxygen to come back from, or priced in more money than the character
// has, is left. What the level does not hold is skipped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace vorn {

class LevelGenerator;
class ResourceHandInPoint;
class PlayerCharacter;
class UnlockableLand;
class UIAnalogStick;

class AutoplayBot {
 public:
  enum class Outcome { Playing, Won, Lost, Stalled };

  // No progress for this long (game seconds) is a stall.
  static constexpr float kStallSeconds = 30.0f;
  // A locked plot whose pay volume lies this close (flat metres) to the line
  // through the segments' entrances and exits is on the way and paid.
  static constexpr float kPlotReach = 4.0f;

  // Plays one frame: reads the scene as it stands before the frame, then
  // sets the pointer for it.
  Outcome Frame(const engine::Runtime& rt, engine::Input& input);
  // After a win: press the next-level control once the won screen is in
  // place; the next level's scene is then played as a new level.
  void RequestNextLevel() { nextLevelRequested_ = true; }
  // What ended the level (the loss's cause, the stall's target), or what the
  // bot is doing now.
  const std::string& Cause() const { return cause_; }
  // A new level scene started since the last call.
  bool TakeLevelStart();
  // Land ids of the plots the bot paid for this level, in order.
  const std::vector<int32_t>& UnlockedPlots() const { return unlockedPlots_; }
  // Game seconds of this level spent idle: frames in which the character got
  // no nearer to anything it needs and carried nothing it can hand in, as
  // while waiting for a source to grow back.
  double IdleSeconds() const { return idleSeconds_; }
  // Counts the frame since the last call as idle or not: it is not when the
  // character moved, took blocks or money in or out, refilled oxygen, pulled
  // a source apart (its pieces still flying in count), or carries blocks
  // that a plot on the way or the goal still takes. Reads, never steers.
  void WatchIdle(const engine::Runtime& rt, const PlayerCharacter& player);
  // Source types for NextStep to pass at a distance.
  static constexpr int kAvoidWood = 1;
  static constexpr int kAvoidRock = 2;
  // The point to head for next on the way to `target` along the route (the
  // straight line before a level's route is read), around what the character
  // cannot step onto and out of volumes that would take its blocks. `avoid`:
  // the source types whose pickup reach the way keeps out of where it can,
  // as blocks the errand does not want would take the room of those it does.
  engine::Vec3 NextStep(const engine::Runtime& rt, const PlayerCharacter& player,
                        engine::Vec3 target, int avoid = 0);
  // The locked plots shown whose pay volume lies within kPlotReach of the
  // line through `line` (the segments' entrances and exits), ordered by how
  // far along the line they lie.
  static std::vector<const UnlockableLand*> PlotsOnTheWay(const engine::Runtime& rt,
                                                          const std::vector<engine::Vec3>& line);

 private:
  // A point on the way with what to do there.
  struct Waypoint {
    engine::Vec3 position{0};
    std::string name;
    // Oxygen (percent) the errand takes, with the way on to safety: back to
    // an oxygen area, or nothing more once the point paid wins the level.
    float oxygen = 0;
    // Source types to pass at a distance: by default every type, as only
    // gathering wants more blocks.
    int avoid = kAvoidWood | kAvoidRock;
    // The source a gathering errand pulls apart.
    std::optional<engine::Vec3> source = std::nullopt;
  };
  // A source the character could not get near, left until `until`.
  struct BlockedSource {
    engine::Vec3 position{0};
    double until = 0;
  };
  enum class Menu { WaitForMenu, Touching, Playing };

  void StartLevel(const LevelGenerator& generator);
  bool LevelChanged(const engine::Runtime& rt);
  Outcome PlayFrame(const engine::Runtime& rt, engine::Input& input);
  void MenuFrame(const engine::Runtime& rt, engine::Input& input);
  bool PressNextLevel(const engine::Runtime& rt, engine::Input& input);

  // The plan: the point to walk to next, and the name of what it serves.
  Waypoint NextTarget(const engine::Runtime& rt, const PlayerCharacter& player);
  // `wins`: paying the point ends the level, so no way back to oxygen is
  // needed after it. Sources past a locked plot whose land is the way on
  // cannot be reached yet and are not gathered from.
  Waypoint HandInTarget(const engine::Runtime& rt, const PlayerCharacter& player,
                        const ResourceHandInPoint& point, const std::string& name,
                        const engine::Object* oxygen, bool wins) const;
  // The next errand for a plot on the way (paying one, or waiting by one
  // just paid while its land builds); nothing once they are all unlocked.
  std::optional<Waypoint> PlotErrand(const engine::Runtime& rt, const PlayerCharacter& player,
                                     const engine::Object* oxygen);
  // Walking from the oxygen area to the plot, paying, waiting while its land
  // builds and walking back fit in a full tank.
  bool InTankReach(const PlayerCharacter& player, const UnlockableLand& plot,
                   const engine::Object* oxygen) const;
  bool Blocked(engine::Vec3 source, double now) const;
  // Metres along the line where the first locked plot whose land lies
  // across it begins: nothing past it is reachable yet.
  float GateAlongLine(const engine::Runtime& rt) const;
  // Oxygen, in percent, that walking `metres` costs.
  float OxygenFor(const PlayerCharacter& player, float metres) const;
  void BuildRoute(const LevelGenerator& generator);
  // The route point to walk to on the way from `from` to `target`.
  engine::Vec3 RouteStep(engine::Vec3 from, engine::Vec3 target) const;
  size_t NearestLeg(engine::Vec3 p) const;
  // Metres walked along the route from `a` to `b`.
  float RouteDistance(engine::Vec3 a, engine::Vec3 b) const;

  // Steering through the stick.
  void Steer(const engine::Runtime& rt, engine::Input& input, const PlayerCharacter& player,
             engine::Vec3 toward);
  void Lift(engine::Input& input);
  bool Click(const engine::Runtime& rt, engine::Input& input, const engine::Object& control);
  void TrackProgress(const engine::Runtime& rt, const PlayerCharacter& player,
                     const Waypoint& target);

  std::shared_ptr<engine::LifeToken> level_;
  bool levelStarted_ = false;
  bool nextLevelRequested_ = false;
  Menu menu_ = Menu::WaitForMenu;
  std::vector<engine::Vec3> route_;
  // The segments' entrances and exits in order, without bends: plots are on
  // the way by their distance from this line.
  std::vector<engine::Vec3> line_;
  // The way round obstacles being followed, on the ground plane.
  std::vector<engine::Vec2> way_;
  std::string cause_;
  std::vector<int32_t> unlockedPlots_;
  // The plot being paid (by land id), then the one paid whose land is
  // still building.
  std::optional<int32_t> payingPlot_;
  std::optional<int32_t> buildingPlot_;
  std::vector<BlockedSource> blockedSources_;

  // The finger.
  bool held_ = false;
  bool onStick_ = false;
  engine::Vec2 pressedAt_{0};
  engine::Vec2 at_{0};
  // Airborne from a jump pad: the finger stays up until the landing.
  bool airborne_ = false;
  int groundedFrames_ = 0;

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
