/*
 * Plays the game with one simulated pointer, through the same UI a touch would use. Walking is
 * spread over calls: Steer first presses the middle of the stick, and later calls drag from that
 * point once the stick reports the press. A tap needs the pointer up, so Click first gives up a
 * held press. InTheAir ends a stick press when the character leaves the ground and returns true
 * until it has landed.
 */
#include "app/autoplay/Finger.h"

#include <algorithm>
#include <cmath>

#include "character/PlayerCharacter.h"
#include "character/UIAnalogStick.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace vorn::autoplay {
namespace {

using engine::Vec2;
using engine::Vec3;

// A press at `point` lands on `control` (or on something drawn inside it).
bool LandsOn(const engine::UiModule& ui, Vec2 point, const engine::Object& control) {
  for (const engine::Object* o = ui.Raycast(point); o; o = o->Parent()) {
    if (o == &control) return true;
  }
  return false;
}

Vec2 Centre(const engine::ScreenRect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

void Finger::Reset() {
  held_ = onStick_ = airborne_ = false;
  groundedFrames_ = 0;
}

void Finger::Hold(engine::Input& input, Vec2 point) {
  input.SetPointer(true, point);
  held_ = true;
  at_ = point;
}

bool Finger::InTheAir(const PlayerCharacter& player, engine::Input& input) {
  const engine::Rigidbody* body = player.CharacterRigidbody();
  const float rise = body ? body->Velocity().y : 0.f;
  // Upward speed above 1 counts even while the ground check still passes. The flag has to outlast
  // the press, because the Lift below clears held_ and onStick_.
  if (held_ && onStick_ && (!player.IsOnGround() || rise > 1.0f)) airborne_ = true;
  if (!airborne_) return false;
  Lift(input);
  // Frames must be consecutive: one off the ground or moving vertically restarts the count.
  // Whatever sets airborne_ also fails this test, so each flight starts from 0.
  groundedFrames_ = std::abs(rise) < 0.05f && player.IsOnGround() ? groundedFrames_ + 1 : 0;
  if (groundedFrames_ < kLandingFrames) return true;
  airborne_ = false;
  return false;
}

void Finger::Steer(const engine::Runtime& rt, engine::Input& input, const PlayerCharacter& player,
                   Vec3 toward) {
  const UIAnalogStick* stick = rt.FindObjectOfType<UIAnalogStick>();
  const engine::UiModule* uiModule = rt.GetModule<engine::UiModule>();
  const auto* area = stick ? stick->GetComponent<engine::UiRect>() : nullptr;
  if (!stick || !uiModule || !area || !area->IsLaidOut()) {
    Lift(input);
    return;
  }
  if (held_ && onStick_ && !stick->pointerDown) {
    // The press did not reach the stick: lift and press again.
    Lift(input);
    return;
  }
  if (!held_) {
    const Vec2 centre = Centre(area->Rect());
    // With the stick covered, held_ stays false and the next call tries again.
    if (!LandsOn(*uiModule, centre, stick->GetObject())) return;
    input.SetPointer(true, centre);
    held_ = onStick_ = true;
    pressedAt_ = at_ = centre;
    return;
  }

  const Vec3 here = player.GetTransform().Position();
  Vec2 want(toward.x - here.x, toward.z - here.z);
  const float distance = glm::length(want);
  if (distance < 1e-4f) return;
  want /= distance;
  // Shorter drags close to the target: 3 m gives 1, 0.75 m gives 0.5, and below about 0.5 m it
  // stays at 0.35.
  const float reach = std::clamp(distance / 1.5f, 0.35f, 1.0f);
  Vec2 drag = want * reach;
  const GameSettings* settings = AssetAccessor::Settings();
  if (settings && settings->cameraType == GameSettings::CameraType::ThirdPerson) {
    // Turn toward the target (positive drag turns clockwise seen from above)
    // and walk only while roughly facing it.
    Vec3 f = player.GetTransform().Forward();
    // Signed angle from facing to target. Facing +z with the target at +x gives +90 degrees: turn
    // 1, walk 0. At 10 degrees, turn is 0.5 and walk about 0.98 of reach.
    const float angle = std::atan2(f.z * want.x - f.x * want.y, f.x * want.x + f.z * want.y);
    const float turn = std::clamp(angle / glm::radians(20.0f), -1.0f, 1.0f);
    const float walk = std::abs(angle) < glm::radians(25.0f) ? std::cos(angle) * reach : 0.0f;
    drag = Vec2(turn, walk);
    if (glm::length(drag) > 1) drag = glm::normalize(drag);
  }
  // Measured from the first press, not the last position, so drags do not add up over frames.
  at_ = pressedAt_ + drag * stick->radius;
  input.SetPointer(true, at_);
}

void Finger::Lift(engine::Input& input) {
  if (!held_) return;
  input.SetPointer(false, at_);
  held_ = onStick_ = false;
}

bool Finger::Click(const engine::Runtime& rt, engine::Input& input, const engine::Object& control) {
  if (held_) {
    Lift(input);
    // The release takes up this call; the caller has to ask again for the tap.
    return false;
  }
  const engine::UiModule* uiModule = rt.GetModule<engine::UiModule>();
  const auto* rect = control.GetComponent<engine::UiRect>();
  if (!uiModule || !rect || !rect->IsLaidOut()) return false;
  const Vec2 centre = Centre(rect->Rect());
  if (!LandsOn(*uiModule, centre, control)) return false;
  input.Tap(centre);
  at_ = centre;
  return true;
}

}  // namespace vorn::autoplay
