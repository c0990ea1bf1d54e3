#pragma once
// The particle module's authored types for content: the particle system, its
// bursts and ranges. Listeners may call Play, Clear (the bool argument is
// withChildren, false when omitted) and Emit (the count).

namespace engine {

class TypeRegistry;

void RegisterParticleTypes(TypeRegistry& reg);

}  // namespace engine
