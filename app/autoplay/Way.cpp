#include "app/autoplay/Way.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>

#include "app/autoplay/GroundGrid.h"
#include "app/autoplay/Terrain.h"
#include "character/PlayerCharacter.h"
#include "level/Route.h"

namespace vorn::autoplay {
namespace {

using engine::Vec2;
using engine::Vec3;

// Corners of a detour sit a little further out than an obstacle's rim.
constexpr float kCornerMargin = 0.3f;
// How far ahead along a way found on the grid the bot heads.
constexpr float kLookAhead = 1.5f;
// Further than this from the way kept, a new one is found.
constexpr float kOffTheWay = 0.75f;

bool Overlap(const Block& a, const Block& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Obstacle Union(const Obstacle& a, const Obstacle& b) {
  return {{glm::min(a.core.min, b.core.min), glm::max(a.core.max, b.core.max)},
          {glm::min(a.outer.min, b.outer.min), glm::max(a.outer.max, b.outer.max)},
          true};
}

// Volumes too close together to pass between become one, so the way goes
// round the group instead of swinging from one to the other; a group around
// the character or its target stays apart.
std::vector<Obstacle> Grouped(const std::vector<Obstacle>& obstacles, Vec2 from, Vec2 target) {
  std::vector<Obstacle> groups = obstacles;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < groups.size() && !merged; ++i) {
      for (size_t j = i + 1; j < groups.size() && !merged; ++j) {
        if (!groups[i].volume || !groups[j].volume || !Overlap(groups[i].outer, groups[j].outer))
          continue;
        const Obstacle both = Union(groups[i], groups[j]);
        if (both.outer.Contains(from) || both.outer.Contains(target)) continue;
        groups[i] = both;
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return groups;
}

// The way from corner `i` of the box round `o` on to `to`: straight when
// that does not cut through it, else on round the nearer side. Scoring a
// corner by the straight line alone favours the near corner of a long
// obstacle, and once there the far one, back and forth.
float AroundFrom(const Obstacle& o, const std::array<Vec2, 4>& corners, size_t i, Vec2 to) {
  const auto clear = [&](Vec2 a) { return Entry(o.core, a, to) > 1; };
  if (clear(corners[i])) return glm::length(to - corners[i]);
  float shortest = std::numeric_limits<float>::max();
  for (const size_t step : {size_t{1}, size_t{3}}) {
    float length = 0;
    Vec2 at = corners[i];
    for (size_t k = 1; k < corners.size(); ++k) {
      const Vec2 next = corners[(i + step * k) % corners.size()];
      length += glm::length(next - at);
      at = next;
      if (clear(at)) break;
    }
    shortest = std::min(shortest, length + glm::length(to - at));
  }
  return shortest;
}

// Straight toward `to` unless an obstacle is in the way; then to the corner
// of the first one that has ground under it, is free, and shortens the way.
Vec2 AroundFirst(const Terrain& terrain, Vec2 from, Vec2 to, Vec2 target) {
  const Obstacle* first = nullptr;
  float firstEntry = 2;
  const std::vector<Obstacle> groups = Grouped(terrain.obstacles, from, target);
  for (const Obstacle& o : groups) {
    // Headed into it on purpose: nothing to go round.
    if (o.outer.Contains(target)) continue;
    // Against it already: only a way into it is blocked.
    const float entry = o.outer.Contains(from) ? (Entry(o.core, from, to) <= 1 ? 0.f : 2.f)
                                               : Entry(o.outer, from, to);
    if (entry <= 1 && entry < firstEntry) {
      firstEntry = entry;
      first = &o;
    }
  }
  if (!first) return to;
  const Block box = first->outer.Grown(kCornerMargin);
  // Round the box: neighbours differ by one index.
  const std::array<Vec2, 4> corners{box.min, Vec2(box.max.x, box.min.y), box.max,
                                    Vec2(box.min.x, box.max.y)};
  Vec2 best = to;
  float bestLength = std::numeric_limits<float>::max();
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 corner = corners[i];
    const bool free = std::none_of(groups.begin(), groups.end(), [corner](const Obstacle& o) {
      return o.outer.Contains(corner);
    });
    // The corner reached already leads nowhere new.
    const bool reached = glm::length(corner - from) < kCornerMargin + 0.1f;
    if (reached || !free || !terrain.OnGround(corner) || Entry(first->core, from, corner) <= 1)
      continue;
    const float length = glm::length(corner - from) + AroundFrom(*first, corners, i, to);
    if (length < bestLength) {
      bestLength = length;
      best = corner;
    }
  }
  return best;
}

Vec2 OnPlane(const Vec3& p) {
  return {p.x, p.z};
}

// How far inside the block `p` is, to its nearest side.
float Depth(const Block& b, Vec2 p) {
  return std::min(std::min(p.x - b.min.x, b.max.x - p.x), std::min(p.y - b.min.y, b.max.y - p.y));
}

// The point a little ahead along `way` from its point nearest to `from`.
Vec2 AheadOn(const std::vector<Vec2>& way, size_t nearest) {
  float walked = 0;
  for (size_t i = nearest + 1; i < way.size(); ++i) {
    walked += glm::length(way[i] - way[i - 1]);
    if (walked >= kLookAhead) return way[i];
  }
  return way.back();
}

// Where to head on the grid's way to `to`, a little ahead along it; nothing
// when the grid finds no way (then the way round the first obstacle is
// tried). Obstacles holding the target or `to` are headed into on purpose.
// A way found is kept while the character follows it: two ways of nearly
// the same length would otherwise swap with every small move between them.
std::optional<Vec2> GridStep(const Terrain& terrain, Vec2 from, Vec2 to, Vec2 target,
                             std::vector<Vec2>& kept) {
  if (glm::length(to - from) < 1e-3f) return to;
  std::vector<const Obstacle*> counted;
  bool straight = true;
  for (const Obstacle& o : terrain.obstacles) {
    if (o.outer.Contains(target) || o.outer.Contains(to)) continue;
    counted.push_back(&o);
    if (o.core.Contains(from)) {
      // Pressed against it: the way out is free, the way further in is not.
      const Vec2 ahead = from + glm::normalize(to - from) * 0.05f;
      if (Depth(o.core, ahead) > Depth(o.core, from)) straight = false;
      continue;
    }
    const Block& hit = o.outer.Contains(from) ? o.core : o.outer;
    if (Entry(hit, from, to) <= 1) straight = false;
  }
  for (const Block& u : terrain.unwanted) {
    if (!u.Contains(target) && !u.Contains(to) && Entry(u, from, to) <= 1) straight = false;
  }
  if (straight) {
    kept.clear();
    return to;
  }
  if (!kept.empty() && glm::length(kept.back() - to) < 0.1f) {
    size_t nearest = 0;
    for (size_t i = 1; i < kept.size(); ++i) {
      if (glm::length(kept[i] - from) < glm::length(kept[nearest] - from)) nearest = i;
    }
    // A source grown back (or a body come to rest) on the rest of the way
    // makes it a way into a wall: find another.
    const bool clear = std::none_of(
        kept.begin() + static_cast<std::ptrdiff_t>(nearest), kept.end(), [&counted](Vec2 p) {
          return std::any_of(counted.begin(), counted.end(),
                             [p](const Obstacle* o) { return o->core.Contains(p); });
        });
    if (clear && glm::length(kept[nearest] - from) < kOffTheWay) return AheadOn(kept, nearest);
  }
  kept = GroundGrid(terrain, counted, from, to).Way(from, to);
  if (kept.size() < 2) {
    // Boxed in where the only ways out cross areas that take blocks: walking
    // through one costs blocks, standing costs the tank.
    std::vector<const Obstacle*> solid;
    std::copy_if(counted.begin(), counted.end(), std::back_inserter(solid),
                 [](const Obstacle* o) { return !o->volume; });
    if (solid.size() < counted.size()) kept = GroundGrid(terrain, solid, from, to).Way(from, to);
  }
  if (kept.size() < 2) {
    kept.clear();
    return std::nullopt;
  }
  return AheadOn(kept, 0);
}

}  // namespace

Vec3 Way::NextStep(const engine::Runtime& rt, const PlayerCharacter& player, const Route& route,
                   Vec3 target, int avoid) {
  const Vec3 here = player.GetTransform().Position();
  const Terrain& terrain = terrain_.Read(rt, player, avoid);
  Vec3 step = route.Step(here, target);
  // A route point inside an obstacle (an exit at the foot of a ledge) is
  // passed by heading for the one after it.
  if (Flat(step, target) > 0.1f && terrain.Blocked(OnPlane(step))) step = route.Step(step, target);
  const Vec2 from = OnPlane(here);
  // The way round the first obstacle only when the grid finds none: it
  // groups the volumes afresh, which costs.
  const std::optional<Vec2> onGrid = GridStep(terrain, from, OnPlane(step), OnPlane(target), way_);
  const Vec2 next = onGrid ? *onGrid : AroundFirst(terrain, from, OnPlane(step), OnPlane(target));
  return {next.x, here.y, next.y};
}

}  // namespace vorn::autoplay
