#pragma once
// The way through a level as its segments lay it: from entrance to exit of
// each, with a bend where a turning segment's heading meets its exit, and
// short of the island's far edge. Read from the level generator alone, so
// anything that wants to lead the player along the level can use it.
//
// Everything here is measured on the ground plane.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
struct Bounds;
}

namespace vorn {

class LevelGenerator;

// A rectangle on the ground (y holds z); its sides are outside it.
struct GroundRect {
  engine::Vec2 min;
  engine::Vec2 max;

  // The ground footprint of world bounds.
  static GroundRect Footprint(const engine::Bounds& b);
  bool Contains(engine::Vec2 p) const {
    return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y;
  }
  GroundRect Grown(float by) const { return {min - engine::Vec2(by), max + engine::Vec2(by)}; }
  // Where the segment ab first meets the rectangle, as a fraction of ab; 2
  // if it does not.
  float Entry(engine::Vec2 a, engine::Vec2 b) const;
};

// Flat distance between two points.
float Flat(const engine::Vec3& a, const engine::Vec3& b);
// The point of segment ab nearest to p, on the horizontal plane.
engine::Vec3 NearestOnLeg(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& p);
// Metres along `line` to its point nearest `p`, and the flat distance from
// it there.
std::pair<float, float> OnTheLine(const std::vector<engine::Vec3>& line, engine::Vec3 p);

class Route {
 public:
  // Close enough to a route point to count it as passed.
  static constexpr float kReachDistance = 1.0f;
  // The final exit is the island's edge: stop short of it.
  static constexpr float kEdgeMargin = 1.5f;

  // Where a segment is entered, the heading it is entered with, and where
  // it is left.
  struct Segment {
    engine::Vec3 in{0};
    engine::Vec3 ahead{0};
    engine::Vec3 out{0};
  };

  // Reads the placed segments, replacing what was read before; segments
  // without both ends are passed over.
  void Build(const LevelGenerator& generator);
  void Build(const std::vector<Segment>& segments);
  // Forgets the level's way.
  void Clear();
  bool Empty() const { return route_.empty(); }
  // The route points in order, bends included, the last short of the edge.
  const std::vector<engine::Vec3>& Points() const { return route_; }
  // The segments' entrances and exits in order, without bends: what lies
  // near the level's way is measured from this line.
  const std::vector<engine::Vec3>& Line() const { return line_; }

  // The route point to walk to on the way from `from` to `target`; the
  // target itself before a route is read.
  engine::Vec3 Step(engine::Vec3 from, engine::Vec3 target) const;
  // The leg (from point i to i + 1) nearest to `p`; the first of equals.
  size_t NearestLeg(engine::Vec3 p) const;
  // OnTheLine(Line(), p).
  std::pair<float, float> AlongLine(engine::Vec3 p) const;
  // Metres walked along the route from `a` to `b`.
  float Distance(engine::Vec3 a, engine::Vec3 b) const;
  // Metres along Line() to where it first crosses the footprint of
  // `bounds`; the largest float when it does not.
  float WhereLineEnters(const engine::Bounds& bounds) const;

 private:
  // Answers already found, for the points asked about frame after frame (a
  // source's place, an oxygen area's, the character's within one frame):
  // kept by the point's exact bits, one per slot, until the route is read
  // again. An answer is the one the sum would give.
  template <class T>
  struct Memo {
    struct Slot {
      engine::Vec3 p{0};
      T value{};
      bool used = false;
    };
    static constexpr size_t kSlots = 512;
    std::vector<Slot> slots;
    template <class F>
    T Get(engine::Vec3 p, F find);
  };

  size_t FindNearestLeg(engine::Vec3 p) const;

  std::vector<engine::Vec3> route_;
  std::vector<engine::Vec3> line_;
  mutable Memo<size_t> legs_;
  mutable Memo<std::pair<float, float>> along_;
};

}  // namespace vorn
