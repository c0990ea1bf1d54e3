/*
 * Describes the particle system to the type registry, so that content can set its fields by name
 * and listeners can call some of its methods. The enums and the two records are the types that the
 * component's own fields use. The strings are the keys written in content, so changing one breaks
 * content that uses it.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/content/Reflection.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes(TypeRegistry& reg) {
  using PS = ParticleSystem;
  reg.Enum<PS::Shape>(
      "ParticleShape",
      {{"Sphere", PS::Shape::Sphere}, {"Cone", PS::Shape::Cone}, {"Box", PS::Shape::Box}});
  reg.Enum<PS::SimulationSpace>("ParticleSimulationSpace", {{"World", PS::SimulationSpace::World},
                                                            {"Local", PS::SimulationSpace::Local}});
  reg.Record<FloatRange>("FloatRange")
      .Field("min", &FloatRange::min)
      .Field("max", &FloatRange::max);
  reg.Record<PS::Burst>("ParticleBurst")
      .Field("time", &PS::Burst::time)
      .Field("count", &PS::Burst::count)
      .Field("cycles", &PS::Burst::cycles)
      .Field("interval", &PS::Burst::interval);

  // A new public setting needs an entry here before content can set it by name. Live particles,
  // the emission flag and the cycle time are run-time state and stay out.
  reg.Component<PS>()
      .Field("duration", &PS::duration)
      .Field("looping", &PS::looping)
      .Field("playOnAwake", &PS::playOnAwake)
      .Field("startLifetime", &PS::startLifetime)
      .Field("startSpeed", &PS::startSpeed)
      .Field("startSize", &PS::startSize)
      .Field("startColor", &PS::startColor)
      .Field("gravityModifier", &PS::gravityModifier)
      .Field("simulationSpace", &PS::simulationSpace)
      .Field("maxParticles", &PS::maxParticles)
      .Field("rateOverTime", &PS::rateOverTime)
      .Field("bursts", &PS::bursts)
      .Field("shape", &PS::shape)
      .Field("radius", &PS::radius)
      .Field("angle", &PS::angle)
      .Field("boxSize", &PS::boxSize)
      .Field("sizeOverLifetime", &PS::sizeOverLifetime)
      .Field("fadeColorOverLifetime", &PS::fadeColorOverLifetime)
      .Field("endColor", &PS::endColor)
      .Method("Play", &PS::Play)
      .Method("Clear", &PS::Clear)
      .Method("Emit", &PS::Emit);
}

}  // namespace engine
