/*
 * Animates the local scale of another object, using the component's enabled flag as the running
 * state. Awake switches it off, GoTo records the start, target and duration and switches it on,
 * and Update switches it off again at the end. A new GoTo during a change starts from the scale
 * reached so far.
 */
#include "ui/WorldUIScaler.h"

#include <glm/geometric.hpp>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void WorldUIScaler::Awake() {
  SetEnabled(false);
}

void WorldUIScaler::Update() {
  if (!transformToScale) return;
  engine::Transform& scaled = transformToScale->GetTransform();
  // The scale is written before time advances, so the first frame shows startScale; the frame
  // after time runs out writes the exact target and stops.
  if (lerpTimePassed <= lerpTime) {
    const float progress = lerpTime > 0 ? engine::math::Clamp01(lerpTimePassed / lerpTime) : 1.0f;
    scaled.SetLocalScale(engine::math::Lerp(startScale, targetLocalScale, progress));
    lerpTimePassed += GetRuntime().GetTime().deltaTime;
    return;
  }
  scaled.SetLocalScale(targetLocalScale);
  SetEnabled(false);
}

void WorldUIScaler::GoToWithPlayerScale() {
  GoTo(scaleWithPlayer);
}

void WorldUIScaler::GoToWithoutPlayerScale() {
  GoTo(scaleWithoutPlayer);
}

void WorldUIScaler::GoTo(const engine::Vec3& target) {
  if (!transformToScale) {
    engine::Log::Error("WorldUIScaler on '" + GetObject().Name() + "' has no transformToScale");
    return;
  }
  startScale = transformToScale->GetTransform().LocalScale();
  targetLocalScale = target;
  // Equal authored scales leave no way to go: the change is instant.
  const float fullWay = glm::distance(scaleWithoutPlayer, scaleWithPlayer);
  // With scales 1 and 2 and a time of 1, going from 1.5 to 2 is half the full distance and takes
  // 0.5 s.
  lerpTime = fullWay > 0 ? time * glm::distance(startScale, target) / fullWay : 0.0f;
  lerpTimePassed = 0;
  SetEnabled(true);
}

}  // namespace vorn
