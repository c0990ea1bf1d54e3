#include "economy/Block.h"

#include <algorithm>

namespace vorn {

void Block::SetMaxAmountOfResources(int32_t value) {
  maxAmountOfResources = value;
  // A negative maximum leaves the range 0..0.
  resourcesAmount = std::clamp(resourcesAmount, 0, std::max(value, 0));
}

void Block::SetResourcesAmount(int32_t value) {
  resourcesAmount = std::clamp(value, 0, std::max(maxAmountOfResources, 0));
}

}  // namespace vorn
