/*
 * Moves an object to a target along a straight line plus an optional offset, scaling it as it
 * goes. Create fills in the target and the callables, Start records the launch pose, and Update
 * advances a clock until it reaches the flight time, then hands over to Arrive on the following
 * update. The target is asked for anew on each moving frame, so a moving one bends the path.
 */
#include "economy/ItemJumper.h"

#include <cmath>
#include <utility>

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

ItemJumper& ItemJumper::Create(engine::Object& direct, const Target& moveTarget) {
  ItemJumper& jumper = direct.AddComponent<ItemJumper>();
  jumper.onArrival = [](ItemJumper&) {};
  jumper.hasTarget_ = true;
  jumper.targetObject_ = moveTarget.object;
  // Seeded here so that a target object gone before the first Update still leaves a place to fly
  // to.
  jumper.targetLast_ =
      moveTarget.object ? moveTarget.object->GetTransform().Position() : moveTarget.position;
  jumper.targetScale = engine::Vec3(1);
  jumper.evaluatePositionOffset = [](float) { return engine::Vec3(0); };
  jumper.evaluateScale = [](const engine::Vec3& a, const engine::Vec3& b, float t) {
    return engine::math::Lerp(a, b, engine::math::Clamp01(t));
  };
  return jumper;
}

ItemJumper& ItemJumper::Create(engine::Object& direct, const Target& moveTarget,
                               ArrivalCallback onArrival) {
  ItemJumper& jumper = Create(direct, moveTarget);
  jumper.onArrival = std::move(onArrival);
  return jumper;
}

ItemJumper& ItemJumper::Create(engine::Object& direct, const Target& moveTarget,
                               ArrivalCallback onArrival, const engine::Vec3& targetScale) {
  ItemJumper& jumper = Create(direct, moveTarget, std::move(onArrival));
  jumper.targetScale = targetScale;
  return jumper;
}

ItemJumper& ItemJumper::Create(engine::Object& direct, const Target& moveTarget,
                               ArrivalCallback onArrival, const engine::Vec3& targetScale,
                               OffsetFunction evaluatePositionOffset) {
  ItemJumper& jumper = Create(direct, moveTarget, std::move(onArrival), targetScale);
  jumper.evaluatePositionOffset = std::move(evaluatePositionOffset);
  return jumper;
}

ItemJumper& ItemJumper::Create(engine::Object& direct, const Target& moveTarget,
                               ArrivalCallback onArrival, const engine::Vec3& targetScale,
                               OffsetFunction evaluatePositionOffset, ScaleFunction evaluateScale) {
  ItemJumper& jumper = Create(direct, moveTarget, std::move(onArrival), targetScale,
                              std::move(evaluatePositionOffset));
  // An empty function here replaces the default lerp; Update then leaves the scale alone until
  // Arrive sets it.
  jumper.evaluateScale = std::move(evaluateScale);
  return jumper;
}

float ItemJumper::FlightTime() {
  const GameSettings* settings = AssetAccessor::Settings();
  if (!settings) return 0;
  return settings->chunkDissolveTime;
}

engine::Vec3 ItemJumper::TargetPosition() const {
  if (getTargetPosition) return getTargetPosition();
  if (!hasTarget_) return startingPosition;
  if (targetObject_) targetLast_ = targetObject_->GetTransform().Position();
  return targetLast_;
}

void ItemJumper::Start() {
  engine::Transform& t = GetTransform();
  startingPosition = t.Position();
  startingScale = t.LocalScale();
  // The clock starts a tenth of the way in: with a flight time of 0.5 s it begins at 0.05, leaving
  // 0.45 s.
  timePassed = 0.1f * FlightTime();
}

void ItemJumper::Update() {
  const float total = FlightTime();
  // A zero, negative or broken flight time lands the item at once instead of
  // dividing by it.
  if (!(total > 0) || timePassed >= total) {
    Arrive();
    return;
  }
  timePassed += GetRuntime().GetTime().deltaTime;
  // Can pass 1 on the last moving frame: 0.51 s of 0.5 s gives 1.02. The straight path is clamped,
  // but both callables get the raw value.
  const float t = timePassed / total;
  engine::Transform& tr = GetTransform();
  const engine::Vec3 target = TargetPosition();
  engine::Vec3 position = startingPosition + engine::math::Clamp01(t) * (target - startingPosition);
  if (evaluatePositionOffset) position += evaluatePositionOffset(t);
  tr.SetPosition(position);
  if (evaluateScale) tr.SetLocalScale(evaluateScale(startingScale, targetScale, t));
}

// Snaps to the exact target and scale, dropping any remaining offset, before the callback sees the
// item. Disabling comes last, so it overrules a callback that enables the jumper again.
void ItemJumper::Arrive() {
  engine::Transform& tr = GetTransform();
  if (HasTarget()) tr.SetPosition(TargetPosition());
  tr.SetLocalScale(targetScale);
  if (onArrival) onArrival(*this);
  SetEnabled(false);
}

}  // namespace vorn
