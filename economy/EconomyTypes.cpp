#include "economy/EconomyTypes.h"

#include "economy/ItemJumper.h"
#include "engine/content/Reflection.h"

namespace vorn {

void RegisterEconomyTypes(engine::TypeRegistry& reg) {
  // Added by code with callbacks only; registered so content checks know it.
  reg.Component<ItemJumper>();
}

}  // namespace vorn
