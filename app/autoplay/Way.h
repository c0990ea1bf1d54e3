#pragma once
// The point to head for next on the way to a target: along the route (the
// straight line before a level's route is read), around what the character
// cannot step onto and out of volumes that would take its blocks, on the
// ground grid when the straight line is blocked.
//
// A way found on the grid is kept while the character follows it: two ways
// of nearly the same length would otherwise swap with every small move
// between them.

#include <vector>

#include "app/autoplay/Terrain.h"
#include "engine/math/Math.h"

namespace engine {
class Runtime;
}

namespace vorn {

class Route;
class PlayerCharacter;

namespace autoplay {

class Way {
 public:
  // `avoid`: the source types (kAvoidWood, kAvoidRock) whose pickup reach
  // the way keeps out of where it can, as blocks the errand does not want
  // would take the room of those it does.
  engine::Vec3 NextStep(const engine::Runtime& rt, const PlayerCharacter& player,
                        const Route& route, engine::Vec3 target, int avoid = 0);
  // Forgets the way being followed and the level's colliders.
  void Clear() {
    way_.clear();
    terrain_.Clear();
  }

 private:
  // The way round obstacles being followed, on the ground plane.
  std::vector<engine::Vec2> way_;
  TerrainReader terrain_;
};

}  // namespace autoplay
}  // namespace vorn
