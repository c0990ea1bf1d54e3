#pragma once
// A block visual: one slot model of the backpack stack or of a printer's
// stock. Its kind (WoodBlock or RockBlock) is what the game reads; the
// amounts are kept within 0 .. the maximum.

#include <cstdint>

#include "engine/scene/Component.h"

namespace vorn {

class Block : public engine::Component {
  ENGINE_COMPONENT(Block)

 public:
  int32_t MaxAmountOfResources() const { return maxAmountOfResources; }
  // Also pulls the amount into the new range.
  void SetMaxAmountOfResources(int32_t value);
  int32_t ResourcesAmount() const { return resourcesAmount; }
  void SetResourcesAmount(int32_t value);

  int32_t maxAmountOfResources = 0;
  int32_t resourcesAmount = 0;
};

}  // namespace vorn
