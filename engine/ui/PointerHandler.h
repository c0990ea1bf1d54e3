#pragma once
// Pointer events of the UI. Any component on a UI element can implement
// PointerHandler (beside deriving from Component) to receive them.
//
// A press goes to the topmost element under the pointer that can be hit (an
// enabled graphic with raycastTarget, or an enabled PointerHandler) and from
// there to the nearest object upwards, itself included, with an enabled
// PointerHandler: every such component of that object gets OnPointerDown.
// The release goes to that same object (OnPointerUp, wherever the pointer is
// then), followed by OnPointerClick when the release resolves to the same
// object. Hidden elements (inactive objects, disabled canvases, disabled
// handlers) receive nothing.

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;

struct PointerEvent {
  Vec2 position{0};       // screen pixels, from the bottom-left corner
  Vec2 pressPosition{0};  // where the press began
  Ref<Object> pressed;    // the object that received the press
  Ref<Object> hit;        // the topmost element under the pointer now
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
};

}  // namespace engine
