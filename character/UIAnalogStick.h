#pragma once
// The floating stick on the HUD. A press on its area puts the base (with the
// knob inside it) under the finger; dragging moves the knob up to `radius`
// screen pixels away. CurrentDragAmount is the drag as a vector of length
// 0..1 (x right, y up, z 0): the stick's whole contract with the character.
//
// The press lands on the area element, which carries this component; the area
// itself never moves, so the next press anywhere on it lands here again.

#include "core/EventWrapper.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace vorn {

class UIAnalogStick : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(UIAnalogStick)

 public:
  // Drags shorter than this read as none.
  static constexpr float kDeadDistance = 0.0001f;

  void Awake() override;
  void Update() override;
  void OnPointerDown(engine::PointerEvent& event) override;
  void OnPointerUp(engine::PointerEvent& event) override;
  void OnDisable() override;

  engine::Vec3 CurrentDragAmount() const;

  // Raised when the pointer is lifted.
  EventWrapper<> onAnalogStickReleased;
  // Full deflection, in screen pixels.
  float radius = 100;
  engine::Ref<engine::Object> bgImage;
  engine::Ref<engine::Object> analogStickImage;
  // Screen pixels.
  engine::Vec3 touchStartPosition{0};
  bool pointerDown = false;

 private:
  engine::Vec2 PointerPosition() const;
  void Release();
  void ShowImages(bool shown);
  static void PlaceAt(engine::Object* element, engine::Vec2 screenPoint);
};

}  // namespace vorn
