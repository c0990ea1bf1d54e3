#pragma once

namespace engine {
class TypeRegistry;
}

namespace vorn {

// Describes the economy's authored types to the content loader.
void RegisterEconomyTypes(engine::TypeRegistry& reg);

}  // namespace vorn
