#pragma once
// Gives the rigid body on its object a push each time it is enabled, along
// the object's own axes as it is oriented at that moment.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

namespace vorn {

class ApplyImpulseWhenEnabled : public engine::Component {
  ENGINE_COMPONENT(ApplyImpulseWhenEnabled)

 public:
  // Along the object's right, up and forward axes.
  engine::Vec3 impulse{0};

  engine::Ref<engine::Rigidbody> impulseBody;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace vorn
