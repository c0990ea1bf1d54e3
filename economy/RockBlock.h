#pragma once
// Marks a block visual as rock.

#include "economy/Block.h"

namespace vorn {

class RockBlock : public Block {
  ENGINE_COMPONENT(RockBlock)
};

}  // namespace vorn
