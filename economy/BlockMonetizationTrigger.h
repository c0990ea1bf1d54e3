#pragma once
// On a monetizer's trigger volume: the character counts these volumes and,
// while inside one, remembers its monetizer.

#include "economy/BlockMonetizer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vorn {

class BlockMonetizationTrigger : public engine::Component {
  ENGINE_COMPONENT(BlockMonetizationTrigger)

 public:
  vorn::BlockMonetizer* BlockMonetizer() const { return blockMonetizer.Get(); }

  engine::Ref<vorn::BlockMonetizer> blockMonetizer;
};

}  // namespace vorn
