#pragma once
// Where carried blocks are sold for money: the character, standing in a
// volume that names this monetizer, sends its blocks flying to the end point.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class BlockMonetizer : public engine::Component {
  ENGINE_COMPONENT(BlockMonetizer)

 public:
  engine::Object* BlocksEndTransform() const { return blocksEndTransform.Get(); }

  engine::Ref<engine::Object> blocksEndTransform;
};

}  // namespace vorn
