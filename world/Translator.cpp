/*
 * Slides an object along the line between two markers, reading their world positions afresh in
 * each moving frame. OnEnable copies the authored markers into a working pair, draws the start
 * delay and has ComputeMovementTime fix the leg time; Update waits out the delay, moves the object
 * and decides what follows a finished leg. PingPong swaps only the working pair, so enabling or
 * validating again restores the authored direction.
 */
#include "world/Translator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

bool Translator::HasTargets() const {
  return transformToTranslate && startPositionTransform && endPositionTransform;
}

void Translator::ComputeMovementTime() {
  engine::Random& random = GetRuntime().GetRandom();
  float time = 0;
  if (translationParamType == TranslationParamType::Time) {
    time = random.Range(minimumMovementTime, maximumMovementTime);
  } else {
    const float speed = random.Range(minimumMovementSpeed, maximumMovementSpeed);
    // Negated so that NaN lands here too. With an infinite leg, progress is timePassed / infinity
    // = 0 and the leg never ends.
    if (!(speed > 0)) {
      movementTimeInternal = std::numeric_limits<float>::infinity();
      return;
    }
    // Measured once per draw: markers 10 apart at speed 2 give 5 s. If they move later, the pace
    // changes, not the time.
    const float distance =
        HasTargets() ? engine::math::Distance(startPositionTransform->GetTransform().Position(),
                                              endPositionTransform->GetTransform().Position())
                     : 0.0f;
    time = distance / speed;
  }
  // Zero, negative or broken times put the object on the end marker at once.
  movementTimeInternal = time > 0 ? time : 0;
}

void Translator::OnEnable() {
  // Must come before ComputeMovementTime, which measures between the working pair.
  startPositionTransform = startPosition;
  endPositionTransform = endPosition;
  startDelayTimeLeft = GetRuntime().GetRandom().Range(minimumStartDelay, maximumStartDelay);
  timePassed = 0;
  ComputeMovementTime();
  // Only reported: the component stays enabled, and Update does nothing after the delay while a
  // target is missing.
  if (!HasTargets()) {
    engine::Log::Error("Translator on '" + GetObject().Name() +
                       "' needs a transform to move and both markers");
  }
}

void Translator::Update() {
  const float dt = GetRuntime().GetTime().deltaTime;
  if (startDelayTimeLeft > 0) {
    startDelayTimeLeft -= dt;
    return;
  }
  // Checked before the clock advances, so no time passes while a target is missing.
  if (!HasTargets()) return;
  timePassed += dt;
  const engine::Vec3 from = startPositionTransform->GetTransform().Position();
  const engine::Vec3 to = endPositionTransform->GetTransform().Position();
  const float progress =
      movementTimeInternal > 0 ? engine::math::Clamp01(timePassed / movementTimeInternal) : 1.0f;
  engine::Transform& moved = transformToTranslate->GetTransform();
  moved.SetPosition(from + (to - from) * progress);
  // A frame landing exactly on the leg time waits for the next one to finish the leg.
  if (!(timePassed > movementTimeInternal)) return;
  switch (translationType) {
    case TranslationType::PingPong:
      timePassed -= movementTimeInternal;
      // Progress is already 1 here, but from + (to - from) can round; this sets the marker's exact
      // position.
      moved.SetPosition(to);
      std::swap(startPositionTransform, endPositionTransform);
      return;
    case TranslationType::Loop:
      // The object shows at the end for this frame and jumps back on the next, with the overshoot
      // counted.
      timePassed -= movementTimeInternal;
      return;
    case TranslationType::Single:
      break;
  }
  moved.SetPosition(to);
  SetEnabled(false);
}

void Translator::OnValidate() {
  minimumStartDelay = std::max(minimumStartDelay, 0.0f);
  maximumStartDelay = std::max({maximumStartDelay, 0.0f, minimumStartDelay});
  minimumMovementSpeed = std::max(minimumMovementSpeed, 0.0f);
  maximumMovementSpeed = std::max({maximumMovementSpeed, 0.0f, minimumMovementSpeed});
  minimumMovementTime = std::max(minimumMovementTime, 0.0f);
  maximumMovementTime = std::max({maximumMovementTime, 0.0f, minimumMovementTime});
  // Undoes a PingPong swap before the leg time is computed again.
  startPositionTransform = startPosition;
  endPositionTransform = endPosition;
  if (HasRuntime()) ComputeMovementTime();
  timePassed = 0;
}

}  // namespace vorn
