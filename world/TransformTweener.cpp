/*
 * Runs a tween as a clock. OnEnable draws a random start delay and duration; Update counts the
 * delay down, then turns elapsed time into a fraction that Ease shapes and Apply writes as a
 * blended pose. Once the duration is exceeded, the playback type restarts, reverses or disables
 * the component. PingPong swaps startTransform and endTransform themselves, so they describe the
 * leg being played.
 */
#include "world/TransformTweener.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiRect.h"

namespace vorn {

namespace {

engine::Vec3 Blend(const engine::Vec3& a, const engine::Vec3& b, float e) {
  return a + (b - a) * e;
}

}  // namespace

void TransformTweener::DrawTweenTime() {
  movementTimeInternal = GetRuntime().GetRandom().Range(minimumTweenTime, maximumTweenTime);
  // A zero, negative or broken duration tweens to the end pose at once.
  if (!(movementTimeInternal > 0)) movementTimeInternal = 0;
}

void TransformTweener::OnEnable() {
  startDelayTimeLeft = GetRuntime().GetRandom().Range(minimumStartDelay, maximumStartDelay);
  timePassed = 0;
  DrawTweenTime();
  uiRect_ = GetComponent<engine::UiRect>();
}

float TransformTweener::Ease(float t) const {
  switch (tweenType) {
    case TweenType::Lerp:
      return t;
    case TweenType::EaseInQuad:
      return t * t;
    case TweenType::CustomCurve:
      return tweenCurve.Evaluate(t);
  }
  return 0;
}

void TransformTweener::Apply(float e) {
  // A curve that yields NaN or infinity shows the start pose instead of corrupting the transform.
  if (!std::isfinite(e)) e = 0;
  engine::Transform& tr = GetTransform();
  const engine::Vec3 position = Blend(startTransform.position, endTransform.position, e);
  if (uiRect_) {
    uiRect_->SetAnchoredPosition(position);
  } else {
    tr.SetLocalPosition(position);
  }
  // Angles blend per component, not by the shortest turn: 350 to 10 passes through 180.
  tr.SetLocalEulerAngles(Blend(startTransform.rotation, endTransform.rotation, e));
  tr.SetLocalScale(Blend(startTransform.scale, endTransform.scale, e));
}

void TransformTweener::Update() {
  const float dt = GetRuntime().GetTime().deltaTime;
  // The frame that uses up the delay does not move the object, and its excess is dropped.
  if (startDelayTimeLeft > 0) {
    startDelayTimeLeft -= dt;
    return;
  }
  timePassed += dt;
  const float t =
      movementTimeInternal > 0 ? std::min(timePassed / movementTimeInternal, 1.0f) : 1.0f;
  Apply(Ease(t));
  // Strictly greater: a frame landing exactly on the duration shows the end pose, and the next one
  // acts on it.
  if (!(timePassed > movementTimeInternal)) return;
  switch (tweenPlaybackType) {
    case TweenPlaybackType::PingPong:
      timePassed -= movementTimeInternal;
      std::swap(startTransform, endTransform);
      return;
    case TweenPlaybackType::Loop:
      // Keeps the overshoot: 1.2 s into a 1 s cycle leaves 0.2 s.
      timePassed -= movementTimeInternal;
      return;
    case TweenPlaybackType::Single:
      break;
  }
  SetEnabled(false);
}

void TransformTweener::OnValidate() {
  minimumStartDelay = std::max(minimumStartDelay, 0.0f);
  maximumStartDelay = std::max({maximumStartDelay, 0.0f, minimumStartDelay});
  minimumTweenTime = std::max(minimumTweenTime, 0.0f);
  maximumTweenTime = std::max({maximumTweenTime, 0.0f, minimumTweenTime});
  // The random source belongs to the runtime, so without one the old duration stays.
  if (HasRuntime()) DrawTweenTime();
  timePassed = 0;
}

}  // namespace vorn
