#pragma once
// What the player should do next, in one rule: the nearest affordable
// unpaid plot on the way, else the nearest source of what the next price
// needs, else the goal. The guide arrow points where it says; the autoplay
// bot plans its errands from the same reading of the way (the plots on it,
// how far it is open, which sources count) and adds its own oxygen plan.
//
// "On the way": a locked plot whose pay volume lies within kPlotReach of the
// line through the segments' entrances and exits, before the first plot
// whose land lies across that line (a gap: nothing past it is reachable
// until it is paid). "The next price": the first such plot in route order
// whose money the character has (only blocks can be gathered), else the
// goal's. Distances are walked along the route.
//
// A NextGoal keeps its working lists between calls, so choosing allocates
// nothing once warm.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Component;
class Object;
class Runtime;
}  // namespace engine

namespace vorn {

class DissolvableObject;
class EconomyCharacter;
class ResourceHandInPoint;
class Route;
class SaveDataManager;
class UnlockableLand;

class NextGoal {
 public:
  // A locked plot whose pay volume lies this close (flat metres) to the
  // line is on the way.
  static constexpr float kPlotReach = 4.0f;

  enum class Kind { None, Plot, Source, Goal };
  struct Choice {
    Kind kind = Kind::None;
    engine::Vec3 position{0};
    // The plot, source or goal chosen; none for the end of a level without
    // a goal. Valid until the scene changes.
    const engine::Object* object = nullptr;
  };

  // The rule, for `character` on `route` as the scene stands.
  Choice Choose(const engine::Runtime& rt, const EconomyCharacter& character, const Route& route);

  // --- the reading of the way, shared with the bot ---------------------------
  // The locked plots on the way, each with how far along the line it lies,
  // in that order (ties in scene order); `found` is refilled.
  using PlotsAlong = std::vector<std::pair<float, const UnlockableLand*>>;
  static void FindPlotsOnTheWay(const engine::Runtime& rt, const std::vector<engine::Vec3>& line,
                                PlotsAlong& found);
  static std::vector<const UnlockableLand*> PlotsOnTheWay(const engine::Runtime& rt,
                                                          const std::vector<engine::Vec3>& line);
  // Metres along the route's line where the first of `plots` whose land lies
  // across it begins; the largest float when none does.
  static float GateAlongLine(const PlotsAlong& plots, const Route& route);
  static float GateAlongLine(const engine::Runtime& rt, const Route& route);
  // Where the character pays: the relay volume of the point's trigger group
  // (a plot's sits on a child object), else the point's own volume.
  static engine::Vec3 PayVolumeCenter(const ResourceHandInPoint& point);
  // Where a volume's collider sits, or its object's position.
  static engine::Vec3 VolumeCenter(const engine::Component& c);
  // Shown (its parent plot, if any, unlocked it), set up, and neither paid
  // nor recorded as unlocked.
  static bool Locked(const UnlockableLand& plot, const SaveDataManager* save);
  static bool PricePaid(const ResourceHandInPoint& point);
  // The point still takes blocks of a type the character carries.
  static bool TakesFrom(const ResourceHandInPoint& point, const EconomyCharacter& character);
  // What the character holds covers what is left of the point's price.
  static bool Affordable(const ResourceHandInPoint& point, const EconomyCharacter& character);
  // The source gives what is still wanted (`wood`, `rock`: blocks still
  // needed beyond those carried) and has pieces to give now.
  static bool Gives(const DissolvableObject& source, int32_t wood, int32_t rock);

 private:
  PlotsAlong plots_;
  // The plots the gate was last found for, and where it was.
  PlotsAlong gatePlots_;
  float gate_ = 0;
  bool gateKnown_ = false;
};

}  // namespace vorn
