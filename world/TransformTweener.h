#pragma once
// Tweens its object's local pose (position, Euler rotation, scale) between two
// authored poses, once, looping or back and forth. A UI element is moved
// through its anchored position instead of its local position.

#include <cstdint>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class UiRect;
}

namespace vorn {

class TransformTweener : public engine::Component {
  ENGINE_COMPONENT(TransformTweener)

 public:
  struct TransformData {
    engine::Vec3 position{0};
    engine::Vec3 rotation{0};  // Euler degrees
    engine::Vec3 scale{1};
  };
  enum class TweenPlaybackType : int32_t { Single = 0, Loop = 1, PingPong = 2 };
  enum class TweenType : int32_t { Lerp = 0, EaseInQuad = 1, CustomCurve = 2 };

  TransformData startTransform;
  TransformData endTransform;
  TweenPlaybackType tweenPlaybackType = TweenPlaybackType::Single;
  TweenType tweenType = TweenType::Lerp;
  engine::Curve tweenCurve;
  float minimumStartDelay = 0;
  float maximumStartDelay = 0;
  float minimumTweenTime = 1;
  float maximumTweenTime = 1;

  float startDelayTimeLeft = 0;
  float timePassed = 0;
  float movementTimeInternal = 0;

  void OnEnable() override;
  void Update() override;
  void OnValidate() override;

 private:
  void DrawTweenTime();
  float Ease(float t) const;
  void Apply(float e);

  engine::Ref<engine::UiRect> uiRect_;
};

}  // namespace vorn
