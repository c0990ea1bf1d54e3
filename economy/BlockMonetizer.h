#pragma once
// Where carried blocks are sold for money. Declared for the character's
// monetization ticks; the block-monetization issue completes it.

#include "engine/scene/Component.h"

namespace vorn {

class BlockMonetizer : public engine::Component {
  ENGINE_COMPONENT(BlockMonetizer)
};

}  // namespace vorn
