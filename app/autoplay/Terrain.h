#pragma once
// What the character walks on and what it keeps out of, read from the
// colliders, as rectangles on the ground plane (x, z).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "level/Route.h"

namespace engine {
class Collider;
struct LifeToken;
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

// Reads the terrain every frame: solid things higher than a step above the
// character's feet and lower than its head (a ledge seen from below, a rock,
// a trunk), and the volumes of printers, monetizers, hand-in points and jump
// pads that would take its blocks or throw it on the way. Moving bodies are
// left to push aside.
//
// What does not change while a collider stays where it is, it keeps for
// the level: whether the collider is the character's own and the bounds of
// one without a body once the physics has built its shape where it stands. A collider that moved,
// or is another in its place, is read afresh, so the terrain is the one a full read would give.
class TerrainReader {
 public:
  // `avoid`: the source types whose pickup reach counts as unwanted. The
  // terrain is kept until the next read.
  const Terrain& Read(const engine::Runtime& rt, const PlayerCharacter& player, int avoid);
  // Forgets the level's colliders.
  void Clear() { seen_.clear(); }

 private:
  struct Seen {
    std::shared_ptr<engine::LifeToken> life;  // holds the token: no other takes its address
    uint64_t moveSeen = 0;
    bool own = false;  // on the character
    bool staticBounds = false;
    double movedAt = 0;  // the physics clock when it was last seen to move
    engine::Bounds bounds;
  };
  // The collider as seen now, from the entry in its place when it is the
  // same collider and has not moved.
  Seen& Look(size_t index, const engine::Collider& c, const PlayerCharacter& player);

  std::vector<Seen> seen_;
  Terrain terrain_;
};

}  // namespace autoplay
}  // namespace vorn
