#pragma once

namespace engine {
class TypeRegistry;
}

namespace vorn {

// Describes level generation's authored types to the content loader.
void RegisterLevelTypes(engine::TypeRegistry& reg);

}  // namespace vorn
