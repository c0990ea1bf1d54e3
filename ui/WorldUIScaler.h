#pragma once
// Grows or shrinks a world-space UI element between two authored scales, for
// signs that react to the player coming near. Content binds the two GoTo
// operations (to a trigger relay's enter and exit, say); no code calls them.
//
// A change takes `time` for the whole way between the two scales and a share
// of it for what is left, so the element changes at one speed however far it
// had got. Idle while disabled.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class WorldUIScaler : public engine::Component {
  ENGINE_COMPONENT(WorldUIScaler)

 public:
  void Awake() override;
  void Update() override;

  void GoToWithPlayerScale();
  void GoToWithoutPlayerScale();

  // Whose local scale is animated.
  engine::Ref<engine::Object> transformToScale;
  engine::Vec3 scaleWithoutPlayer{1};
  engine::Vec3 scaleWithPlayer{1};
  // Seconds for a full change from one scale to the other.
  float time = 0.25f;
  engine::Vec3 startScale{1};
  engine::Vec3 targetLocalScale{1};
  float lerpTime = 0;
  float lerpTimePassed = 1;

 private:
  void GoTo(const engine::Vec3& target);
};

}  // namespace vorn
