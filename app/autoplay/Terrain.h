#pragma once
// What the character walks on and what it keeps out of, read from the
// colliders, as rectangles on the ground plane (x, z).

#include <vector>

#include "engine/math/Math.h"
#include "level/Route.h"

namespace engine {
struct Bounds;
class Runtime;
}  // namespace engine

namespace vorn {

class PlayerCharacter;

namespace autoplay {

// Source types to pass at a distance.
constexpr int kAvoidWood = 1;
constexpr int kAvoidRock = 2;

// A rectangle on the ground (y holds z); its sides are outside it.
using Block = GroundRect;

// `core` is where the character's centre cannot be (or must not be),
// `outer` the same with room to pass.
struct Obstacle {
  Block core;
  Block outer;
  bool volume = false;  // a trigger volume rather than a solid thing
};

// Where the segment ab first meets the block, as a fraction of ab; 2 if it
// does not.
inline float Entry(const Block& block, engine::Vec2 a, engine::Vec2 b) {
  return block.Entry(a, b);
}

struct Terrain {
  // What the character stands on: tops within a step of its feet.
  std::vector<Block> ground;
  std::vector<Obstacle> obstacles;
  // Where sources of blocks the errand does not want would fill the
  // backpack: passable, but dear.
  std::vector<Block> unwanted;

  bool OnGround(engine::Vec2 p) const;
  bool Blocked(engine::Vec2 p) const;
};

// Solid things higher than a step above the character's feet and lower
// than its head (a ledge seen from below, a rock, a trunk), and the volumes
// of printers, monetizers, hand-in points and jump pads that would take its
// blocks or throw it on the way. Moving bodies are left to push aside.
// `avoid`: the source types whose pickup reach counts as unwanted.
Terrain ReadTerrain(const engine::Runtime& rt, const PlayerCharacter& player, int avoid);

}  // namespace autoplay
}  // namespace vorn
