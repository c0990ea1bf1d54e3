/*
 * Advances one emitter's particles a step at a time: the live ones age, move and drop out first,
 * then the elapsed slice of the emission cycle adds new ones from the rate and the bursts. Play
 * and Stop only change flags, timers and the list, so particles already alive keep moving after a
 * plain stop. Emission from code and from the cycle both end in EmitOne, which enforces
 * maxParticles. The read functions work out world position, size and colour on demand.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Runtime.h"

namespace engine {
namespace {

constexpr float kGravity = -9.81f;
// A very large step would otherwise emit and age without bound.
constexpr float kMaxStep = 1.0f;

float Pick(Random& r, const FloatRange& range) {
  return r.Range(range.min, range.max);
}

}  // namespace

void ParticleSystem::OnEnable() {
  const bool first = !enabledOnce_;
  enabledOnce_ = true;
  // Only the first enable honours an earlier Stop; hiding and showing the object again later plays
  // it if playOnAwake is set.
  if (first && stoppedBeforeWaking_) return;
  if (playOnAwake && !emitting_) Play(false);
}

void ParticleSystem::Update() {
  Simulate(GetRuntime().GetTime().deltaTime);
}

void ParticleSystem::OnValidate() {
  // Simulate subtracts duration until the step is used up, so zero would loop forever; at 0.05 a
  // full one-second step crosses about twenty cycles.
  duration = std::max(duration, 0.05f);
  maxParticles = std::max(maxParticles, 0);
  rateOverTime = std::max(rateOverTime, 0.0f);
  startLifetime.min = std::max(startLifetime.min, 0.0f);
  startLifetime.max = std::max(startLifetime.max, startLifetime.min);
  radius = std::max(radius, 0.0f);
  angle = math::Clamp(angle, 0.0f, 90.0f);
  for (Burst& b : bursts) {
    b.count = std::max(b.count, 0);
    b.cycles = std::max(b.cycles, 1);
    b.interval = std::max(b.interval, 0.0001f);
  }
}

namespace {

// This system, or (with children) every system of its object's tree, this
// object first, depth-first: walked in place, so starting an effect
// allocates nothing.
template <class F>
void ForTargets(ParticleSystem& self, bool withChildren, F&& f) {
  if (!withChildren) {
    f(self);
    return;
  }
  self.GetObject().ForEachInTree([&f](Object& o) {
    for (const auto& c : o.Components()) {
      if (auto* s = As<ParticleSystem>(c.get())) f(*s);
    }
  });
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  ForTargets(*this, withChildren, [](ParticleSystem& s) {
    if (s.emitting_) return;
    s.emitting_ = true;
    s.time_ = 0;
    s.emitDebt_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForTargets(*this, withChildren, [behavior](ParticleSystem& s) {
    s.emitting_ = false;
    if (!s.enabledOnce_) s.stoppedBeforeWaking_ = true;
    if (behavior == StopBehavior::StopEmittingAndClear) s.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTargets(*this, withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i)
    EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap new particles are dropped; live ones are not replaced to make room.
  if (!HasRuntime() || static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& r = GetRuntime().GetRandom();
  Vec3 pos{0};
  Vec3 dir = math::kForward;
  switch (shape) {
    case Shape::Sphere:
      dir = r.OnUnitSphere();
      pos = dir * (radius * r.Value());
      break;
    case Shape::Cone: {
      const Vec2 disc = r.InsideUnitCircle();
      pos = Vec3(disc.x, disc.y, 0) * radius;
      // Spread grows towards the rim, as if the cone's sides were extended.
      const float spread = std::tan(angle * math::kDeg2Rad);
      // With angle 25 the spread is about 0.47: a particle at the rim leaves 25 degrees off +Z,
      // one at the centre goes straight.
      dir = math::Normalize(Vec3(disc.x * spread, disc.y * spread, 1));
      break;
    }
    case Shape::Box:
      pos = Vec3(r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f)) * boxSize;
      break;
  }
  Particle p;
  p.startLifetime = Pick(r, startLifetime);
  p.remainingLifetime = p.startLifetime;
  p.startSize = Pick(r, startSize);
  p.startColor = startColor;
  const float speed = Pick(r, startSpeed);
  if (simulationSpace == SimulationSpace::World) {
    // World particles take the transform once, at birth, and stay behind when the system moves;
    // local ones follow it through WorldPosition.
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // The first particle makes room for all its emission can keep alive, so a
  // freshly spawned effect grows its list once instead of doubling up to it.
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(MostAliveAtOnce()));
  particles_.push_back(p);
}

int ParticleSystem::MostAliveAtOnce() const {
  // A particle lives startLifetime.max at most: the rate emits at most one
  // lifetime's worth (and one owed), bursts at most their counts in every
  // cycle that a lifetime spans. Emit() from code may ask for more.
  const float life = std::max(startLifetime.max, 0.0f);
  double most = static_cast<double>(rateOverTime) * life + 1;
  // One cycle more, as a lifetime may begin mid-cycle. With life 2 and duration 1 that is 3
  // cycles; bursts of 5 twice and 4 once then give 42, and a rate of 10 adds 21.
  const double cyclesSpanned = looping ? std::ceil(life / std::max(duration, 0.05f)) + 1 : 1;
  for (const Burst& b : bursts)
    most += static_cast<double>(std::max(b.count, 0)) * std::max(b.cycles, 1) * cyclesSpanned;
  return static_cast<int>(std::clamp(std::ceil(most), 1.0, static_cast<double>(maxParticles)));
}

int ParticleSystem::BurstCountBetween(float from, float to) const {
  int n = 0;
  for (const Burst& b : bursts) {
    for (int c = 0; c < b.cycles; ++c) {
      const float at = b.time + static_cast<float>(c) * b.interval;
      // Half-open, so a burst on the border of two steps fires once. Repeats that fall at or after
      // duration do not fire, as no window reaches past it.
      if (at >= from && at < to) n += b.count;
    }
  }
  return n;
}

void ParticleSystem::RunEmission(float from, float to) {
  // At rate 25 and steps of 0.05 s, 1.25 is owed: one is emitted and 0.25 carried, so every fourth
  // step emits two.
  emitDebt_ += rateOverTime * (to - from);
  const int fromRate = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(fromRate);
  Emit(fromRate + BurstCountBetween(from, to));
}

void ParticleSystem::Simulate(float dt) {
  dt = math::Clamp(dt, 0.0f, kMaxStep);
  Vec3 gravity{0, kGravity * gravityModifier * dt, 0};
  if (simulationSpace == SimulationSpace::Local && HasRuntime()) {
    gravity = GetTransform().InverseTransformDirection(gravity);
  }
  // Runs before emission, so a new particle keeps its birth position and full lifetime until the
  // next step.
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += gravity;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!emitting_ || dt <= 0) return;

  float to = time_ + dt;
  // With duration 1, time 0.9 and a step of 0.3, this emits for 0.9 to 1, then the call after the
  // loop for 0 to 0.2.
  while (to >= duration) {
    RunEmission(time_, duration);
    if (!looping) {
      time_ = duration;
      emitting_ = false;
      return;
    }
    time_ = 0;
    to -= duration;
  }
  RunEmission(time_, to);
  time_ = to;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == SimulationSpace::World) return p.position;
  return GetTransform().TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (sizeOverLifetime.Empty() || p.startLifetime <= 0) return p.startSize;
  const float age = 1 - p.remainingLifetime / p.startLifetime;
  return p.startSize * sizeOverLifetime.Evaluate(math::Clamp01(age));
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!fadeColorOverLifetime || p.startLifetime <= 0) return p.startColor;
  return Color::Lerp(p.startColor, endColor, 1 - p.remainingLifetime / p.startLifetime);
}

}  // namespace engine
