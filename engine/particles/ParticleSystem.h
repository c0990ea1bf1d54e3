#pragma once
// A particle system: emits particles from a shape at a rate and in bursts,
// moves them with their start velocity and gravity, and removes them when
// their lifetime runs out. Simulated in Update with scaled time and the
// runtime's shared random generator; drawn as camera-facing quads (the
// ParticleModule puts them in the frame's draw list).
//
// Playing means emitting or still having live particles: after Stop (without
// clearing) or after the duration of a non-looping system, IsPlaying stays
// true until the last particle has died. A system whose object is inactive
// keeps its state and simply does not simulate.

#include <span>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/particles/Particle.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  enum class Shape { Sphere, Cone, Box };
  enum class SimulationSpace { World, Local };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    int cycles = 1;          // how often the burst repeats in one cycle
    float interval = 0.01f;  // seconds between repeats
  };

  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime{5};
  FloatRange startSpeed{5};
  FloatRange startSize{1};
  Color startColor;
  // Multiplies the fall of (0, -9.81, 0) m/s².
  float gravityModifier = 0;
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 1000;

  float rateOverTime = 10;  // particles per second while emitting
  std::vector<Burst> bursts;

  // Emission shape, in the system's local axes. Sphere: from inside the
  // radius, moving outwards. Cone: from a disc of the radius, moving along +Z
  // within `angle` degrees of it. Box: from inside the box, moving along +Z.
  Shape shape = Shape::Cone;
  float radius = 1;
  float angle = 25;
  Vec3 boxSize{1};

  // Size over the particle's life (time 0..1); empty: constant size.
  Curve sizeOverLifetime;
  // Colour fades from the start colour to this over the life when set.
  bool fadeColorOverLifetime = false;
  Color endColor{1, 1, 1, 0};

  void OnEnable() override;
  void Update() override;
  void OnValidate() override;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the simulation by `dt` seconds (Update does this with scaled time).
  void Simulate(float dt);

  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // The live particles, read and write; edits stick until the next simulation
  // moves them on.
  std::span<Particle> Particles() { return particles_; }
  std::span<const Particle> Particles() const { return particles_; }
  // Seconds into the current emission cycle.
  float Time() const { return time_; }

  // World-space position, size and colour of a particle now.
  Vec3 WorldPosition(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;

 private:
  void EmitOne();
  int MostAliveAtOnce() const;
  void RunEmission(float from, float to);
  int BurstCountBetween(float from, float to) const;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  // Stopped before it first woke (an owner's creation step ran first): play
  // on awake then leaves it stopped, as the owner asked.
  bool enabledOnce_ = false;
  bool stoppedBeforeWaking_ = false;
  float time_ = 0;
  float emitDebt_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace engine
