#pragma once
// Marks a chunk object of an assembled plot's pre-fractured land. Nothing
// reads it; the plot takes its chunks from the chunk parent's children.

#include "engine/scene/Component.h"

namespace vorn {

class UnlockableAssembledLandChunk : public engine::Component {
  ENGINE_COMPONENT(UnlockableAssembledLandChunk)
};

}  // namespace vorn
