#pragma once
// Marks a block visual as wood.

#include "economy/Block.h"

namespace vorn {

class WoodBlock : public Block {
  ENGINE_COMPONENT(WoodBlock)
};

}  // namespace vorn
