#pragma once
// The character's look, on a child of the character: animator, the block stack
// on its back, the gun and its effects. Declared with what the character uses
// (its place, where oxygen warnings pop up); the presentation issue completes
// it.

#include "engine/scene/Component.h"

namespace vorn {

class CharacterRenderer : public engine::Component {
  ENGINE_COMPONENT(CharacterRenderer)
};

}  // namespace vorn
