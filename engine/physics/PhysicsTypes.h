#pragma once
// The physics module's authored types for content: bodies with their
// constraint flags, the colliders (mesh colliders take their triangles as
// positions and indices), physics materials as assets and the cone-twist
// joint.

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& reg);

}  // namespace engine
