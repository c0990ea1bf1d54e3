#pragma once
// The animation module's authored types for content: clips, controllers with
// their parameters, layers, states and transitions, and the animator. A
// state's behaviours are asset paths; game behaviour types register
// themselves as assets deriving from StateBehaviour.

namespace engine {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& reg);

}  // namespace engine
