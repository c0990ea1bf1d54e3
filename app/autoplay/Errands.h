#pragma once
// The bot's plan, rebuilt from the scene every frame: the point to walk to
// next and what it serves. Before a hand-in point on the way (each locked
// plot near the route, in route order, then the goal), gather what its price
// still needs from the nearest source and stand in its volume to pay, and by
// a plot just paid wait until its land is in place; go back to oxygen before
// the tank runs low. A plot too far from the oxygen to come back from, or
// priced in more money than the character has, is left. Which plots are on
// the way, how far the way is open and which sources give what a price
// needs are read as the guide arrow reads them (flow/NextGoal).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/Terrain.h"
#include "engine/math/Math.h"

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace vorn {

class Route;
class Character;
class PlayerCharacter;
class ResourceHandInPoint;
class UnlockableLand;

namespace autoplay {

class Errands {
 public:
  static constexpr const char* kNoGoal = "the end of the island (the level holds no goal)";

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

  // The plan: the point to walk to next, and the name of what it serves.
  // `watched`: the name of the errand followed until now (once in an oxygen
  // area for "oxygen", the character stays until refilled).
  Waypoint NextTarget(const engine::Runtime& rt, const PlayerCharacter& player, const Route& route,
                      const std::string& watched);
  // A source the character could not get near is left until `until`.
  void BlockSource(engine::Vec3 source, double until) {
    blockedSources_.push_back({source, until});
  }
  // Land ids of the plots paid for this level, in order.
  const std::vector<int32_t>& UnlockedPlots() const { return unlockedPlots_; }
  // Forgets the level's errands.
  void Clear();

 private:
  struct BlockedSource {
    engine::Vec3 position{0};
    double until = 0;
  };

  // `wins`: paying the point ends the level, so no way back to oxygen is
  // needed after it. Sources past a locked plot whose land is the way on
  // cannot be reached yet and are not gathered from.
  Waypoint HandInTarget(const engine::Runtime& rt, const PlayerCharacter& player,
                        const Route& route, const ResourceHandInPoint& point,
                        const std::string& name, const engine::Object* oxygen, bool wins) const;
  // The next errand for a plot on the way (paying one, or waiting by one
  // just paid while its land builds); nothing once they are all unlocked.
  std::optional<Waypoint> PlotErrand(const engine::Runtime& rt, const PlayerCharacter& player,
                                     const Route& route, const engine::Object* oxygen);
  // Walking from the oxygen area to the plot, paying, waiting while its land
  // builds and walking back fit in a full tank.
  static bool InTankReach(const PlayerCharacter& player, const Route& route,
                          const UnlockableLand& plot, const engine::Object* oxygen);
  bool Blocked(engine::Vec3 source, double now) const;
  // Oxygen, in percent, that walking `metres` costs.
  static float OxygenFor(const PlayerCharacter& player, float metres);

  std::vector<int32_t> unlockedPlots_;
  // The plot being paid (by land id), then the one paid whose land is
  // still building.
  std::optional<int32_t> payingPlot_;
  std::optional<int32_t> buildingPlot_;
  std::vector<BlockedSource> blockedSources_;
};

}  // namespace autoplay
}  // namespace vorn
