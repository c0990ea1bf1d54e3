#pragma once

namespace engine {
class TypeRegistry;
}

namespace vorn {

// Describes the world helpers' authored types to the content loader.
void RegisterWorldTypes(engine::TypeRegistry& reg);

}  // namespace vorn
