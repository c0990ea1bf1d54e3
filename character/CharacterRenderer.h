#pragma once
// The character's look, on a child of the character: animator, the block stack
// on its back, the gun and its effects. Declared with what the character and
// the flying resource chunks use (its place, the pickup point); the
// presentation issue completes it.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class CharacterRenderer : public engine::Component {
  ENGINE_COMPONENT(CharacterRenderer)

 public:
  // The pickup point on the character that resource chunks fly into; null
  // when it is not authored.
  engine::Transform* ResourcePickupTarget() const {
    return resourcePickupTarget ? &resourcePickupTarget->GetTransform() : nullptr;
  }

  engine::Ref<engine::Object> resourcePickupTarget;
};

}  // namespace vorn
