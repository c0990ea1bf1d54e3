/*
 * Turns a level's segments into two flat polylines and answers nearest-leg, distance and
 * next-point queries on them. Build fills both in one pass: route_ gains bends and a shortened end
 * and serves Step and Distance, while line_ keeps plain entrances and exits and serves AlongLine
 * and WhereLineEnters. Nearest-leg and along-line lookups go through fixed-size memos that const
 * queries fill, so a change to either polyline must empty them, as Clear does.
 */
#include "level/Route.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/math/Bounds.h"
#include "level/LevelGenerator.h"
#include "level/LevelSegment.h"

namespace vorn {

using engine::Vec2;
using engine::Vec3;

float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The leg fraction comes from x and z alone and is clamped to the ends, but it is applied to all
// three axes, so the result takes its height from the leg, not from p. A leg with no flat length
// yields a.
Vec3 NearestOnLeg(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec2 ab(b.x - a.x, b.z - a.z);
  const float len2 = glm::dot(ab, ab);
  const float t =
      len2 > 0 ? std::clamp(glm::dot(Vec2(p.x - a.x, p.z - a.z), ab) / len2, 0.f, 1.f) : 0.f;
  return a + (b - a) * t;
}

std::pair<float, float> OnTheLine(const std::vector<Vec3>& line, Vec3 p) {
  if (line.size() < 2) return {0.f, line.empty() ? 0.f : Flat(line.front(), p)};
  float along = 0;
  float best = std::numeric_limits<float>::max();
  float bestAlong = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec3 nearest = NearestOnLeg(line[i], line[i + 1], p);
    const float d = Flat(nearest, p);
    if (d < best) {
      best = d;
      bestAlong = along + Flat(line[i], nearest);
    }
    along += Flat(line[i], line[i + 1]);
  }
  return {bestAlong, best};
}

GroundRect GroundRect::Footprint(const engine::Bounds& b) {
  return {{b.Min().x, b.Min().z}, {b.Max().x, b.Max().z}};
}

// Clips ab against the x and then the z extent, keeping the fractions where it is inside both.
// From (0, 0) to (10, 0), a rectangle with x 2 to 4 and z -1 to 1 gives 0.2. A start already
// inside gives 0.
float GroundRect::Entry(Vec2 a, Vec2 b) const {
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 2; ++axis) {
    const float d = b[axis] - a[axis];
    if (std::abs(d) < 1e-6f) {
      if (a[axis] <= min[axis] || a[axis] >= max[axis]) return 2;
      continue;
    }
    float t0 = (min[axis] - a[axis]) / d;
    float t1 = (max[axis] - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    // Equality counts as a miss, so grazing a corner or ending exactly on a side does not enter.
    if (enter >= leave) return 2;
  }
  return enter;
}

namespace {

// A point's exact bits: equal floats of another sign or a NaN are other points.
std::array<uint32_t, 3> Bits(Vec3 p) {
  std::array<uint32_t, 3> bits{};
  std::memcpy(bits.data(), &p.x, sizeof(float));
  std::memcpy(bits.data() + 1, &p.y, sizeof(float));
  std::memcpy(bits.data() + 2, &p.z, sizeof(float));
  return bits;
}

}  // namespace

template <class T>
template <class F>
T Route::Memo<T>::Get(Vec3 p, F find) {
  if (slots.empty()) slots.resize(kSlots);
  const std::array<uint32_t, 3> bits = Bits(p);
  const uint32_t hash = (bits[0] * 73856093u) ^ (bits[1] * 19349663u) ^ (bits[2] * 83492791u);
  Slot& slot = slots[(hash ^ (hash >> 15)) % kSlots];
  // A colliding point overwrites the slot. Comparing bits also lets a NaN point match itself,
  // which float equality would not.
  if (!slot.used || Bits(slot.p) != bits) slot = {p, find(p), true};
  return slot.value;
}

void Route::Clear() {
  route_.clear();
  line_.clear();
  legs_.slots.clear();
  along_.slots.clear();
}

void Route::Build(const LevelGenerator& generator) {
  std::vector<Segment> segments;
  for (const auto& ref : generator.LevelSegments()) {
    const LevelSegment* segment = ref.Get();
    if (!segment || !segment->Entrance() || !segment->Exit()) continue;
    segments.push_back({segment->Entrance()->Position(), segment->Entrance()->Forward(),
                        segment->Exit()->Position()});
  }
  Build(segments);
}

void Route::Build(const std::vector<Segment>& segments) {
  Clear();
  auto add = [this](const Vec3& p) {
    // An exit and the next entrance within 0.1 m become one point, which avoids near-zero legs.
    if (route_.empty() || Flat(route_.back(), p) > 0.1f) route_.push_back(p);
  };
  for (const Segment& segment : segments) {
    const Vec3 in = segment.in;
    const Vec3 out = segment.out;
    for (const Vec3& p : {in, out}) {
      if (line_.empty() || Flat(line_.back(), p) > 0.1f) line_.push_back(p);
    }
    // A turning segment bends where the entrance's heading meets the exit.
    Vec3 ahead = segment.ahead;
    ahead.y = 0;
    add(in);
    if (glm::length(ahead) > 0) {
      ahead = glm::normalize(ahead);
      // The exit is projected onto the flat heading. Entering at (0, 0, 10) heading +z and leaving
      // at (10, 0, 20) projects to 10 m, so the bend is (0, 0, 20).
      const Vec3 bend = in + ahead * glm::dot(out - in, ahead);
      if (glm::dot(out - in, ahead) > 0.5f && Flat(bend, out) > 0.5f) add(bend);
    }
    add(out);
  }
  if (route_.size() >= 2) {
    // Stop short of the island's far edge.
    Vec3& last = route_.back();
    const Vec3 before = route_[route_.size() - 2];
    const float len = Flat(last, before);
    // A 10 m last leg is scaled by 0.85; one of 1.5 m or less stays whole. line_ is not shortened.
    if (len > kEdgeMargin) last = before + (last - before) * ((len - kEdgeMargin) / len);
  }
}

size_t Route::NearestLeg(Vec3 p) const {
  return legs_.Get(p, [this](Vec3 q) { return FindNearestLeg(q); });
}

std::pair<float, float> Route::AlongLine(Vec3 p) const {
  return along_.Get(p, [this](Vec3 q) { return OnTheLine(line_, q); });
}

size_t Route::FindNearestLeg(Vec3 p) const {
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 1 < route_.size(); ++i) {
    const float d = Flat(NearestOnLeg(route_[i], route_[i + 1], p), p);
    // The margin keeps rounding at a shared joint from handing the point to the later leg.
    if (d < bestDistance - 1e-4f) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

float Route::Distance(Vec3 a, Vec3 b) const {
  if (route_.size() < 2) return Flat(a, b);
  size_t from = NearestLeg(a);
  size_t to = NearestLeg(b);
  if (from == to) return Flat(a, b);
  if (from > to) {
    // Legs and points swap together, so the sum below runs forward and is the same both ways.
    std::swap(from, to);
    std::swap(a, b);
  }
  float length = Flat(a, route_[from + 1]) + Flat(route_[to], b);
  for (size_t i = from + 1; i < to; ++i)
    length += Flat(route_[i], route_[i + 1]);
  return length;
}

float Route::WhereLineEnters(const engine::Bounds& bounds) const {
  const GroundRect footprint = GroundRect::Footprint(bounds);
  float along = 0;
  for (size_t i = 0; i + 1 < line_.size(); ++i) {
    const Vec2 a(line_[i].x, line_[i].z);
    const Vec2 b(line_[i + 1].x, line_[i + 1].z);
    const float leg = glm::length(b - a);
    const float entry = footprint.Entry(a, b);
    // A miss is 2, so it fails this test and the whole leg is added.
    if (entry <= 1) return along + entry * leg;
    along += leg;
  }
  return std::numeric_limits<float>::max();
}

// Along the route's legs from where the character is to the leg nearest the
// target, then straight to the target: straight lines across a bend could
// cross water.
Vec3 Route::Step(Vec3 from, Vec3 target) const {
  if (route_.size() < 2) return target;
  const size_t here = NearestLeg(from);
  const size_t there = NearestLeg(target);
  if (here == there) return target;
  const Vec3 next = here < there ? route_[here + 1] : route_[here];
  // Within 0.5 m of the joint, the joint itself is no longer a useful goal.
  if (Flat(from, next) > kReachDistance * 0.5f) return next;
  // At the joint: head along the next leg already.
  const size_t leg = here < there ? here + 1 : here - 1;
  // The next leg is the target's own: past its far end lies the wrong way.
  if (leg == there) return target;
  return here < there ? route_[leg + 1] : route_[leg];
}

}  // namespace vorn
