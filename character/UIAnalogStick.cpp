#include "character/UIAnalogStick.h"

#include <algorithm>

#include "engine/scene/Runtime.h"
#include "engine/ui/UiRect.h"

namespace vorn {

void UIAnalogStick::Awake() {
  ShowImages(pointerDown);
}

void UIAnalogStick::OnPointerDown(engine::PointerEvent& event) {
  touchStartPosition = engine::Vec3(event.position, 0);
  ShowImages(true);
  // The base goes under the finger; the area stays where it is.
  PlaceAt(bgImage.Get(), event.position);
  PlaceAt(analogStickImage.Get(), event.position);
  pointerDown = true;
}

void UIAnalogStick::OnPointerUp(engine::PointerEvent&) {
  Release();
}

// A hidden stick hears no release (the pause screen hides it under a held
// finger): it lets go itself, so play resumes with the stick at rest.
void UIAnalogStick::OnDisable() {
  if (pointerDown) Release();
}

void UIAnalogStick::Release() {
  ShowImages(false);
  pointerDown = false;
  onAnalogStickReleased.Invoke();
}

void UIAnalogStick::Update() {
  if (!pointerDown) return;
  const engine::Vec2 start(touchStartPosition);
  const engine::Vec2 pointer = PointerPosition();
  const engine::Vec2 offset = pointer - start;
  const float distance = glm::length(offset);
  const engine::Vec2 knob = distance > radius ? start + offset / distance * radius : pointer;
  PlaceAt(analogStickImage.Get(), knob);
}

engine::Vec3 UIAnalogStick::CurrentDragAmount() const {
  if (!pointerDown) return engine::Vec3(0);
  const engine::Vec2 offset = PointerPosition() - engine::Vec2(touchStartPosition);
  const float distance = glm::length(offset);
  if (distance < kDeadDistance) return engine::Vec3(0);
  const engine::Vec2 direction = offset / distance;
  const float amount = radius > 0 ? std::min(distance, radius) / radius : 1.0f;
  return engine::Vec3(direction * amount, 0);
}

engine::Vec2 UIAnalogStick::PointerPosition() const {
  return GetRuntime().GetInput().PointerPosition();
}

void UIAnalogStick::ShowImages(bool shown) {
  if (bgImage) bgImage->SetActive(shown);
  if (analogStickImage) analogStickImage->SetActive(shown);
}

void UIAnalogStick::PlaceAt(engine::Object* element, engine::Vec2 screenPoint) {
  auto* rect = element ? element->GetComponent<engine::UiRect>() : nullptr;
  if (!rect) return;
  // A hidden element has no layout of its own yet (or a stale one): take it
  // from its parent, which the UI laid out this frame or we just placed.
  engine::Object* parent = element->Parent();
  const auto* parentRect = parent ? parent->GetComponent<engine::UiRect>() : nullptr;
  if (parentRect && parentRect->IsLaidOut())
    rect->SetLayout(parentRect->Frame(), rect->LayOut(parentRect->Frame()),
                    parentRect->GetCanvas());
  rect->SetScreenPosition(screenPoint);
}

}  // namespace vorn
