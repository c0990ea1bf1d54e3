#pragma once
// The camera module's authored types for content: virtual cameras, the brain
// and its blends. Lens is registered by RegisterRenderTypes, which must also
// be called on the same registry.

namespace engine {

class TypeRegistry;

void RegisterCameraTypes(TypeRegistry& reg);

}  // namespace engine
