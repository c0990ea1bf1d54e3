#pragma once
// A button: a press and release on it (see PointerHandler) raises onClick
// while it is interactable.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class UiButton : public Component, public PointerHandler {
  ENGINE_COMPONENT(UiButton)
 public:
  bool interactable = true;
  Event<> onClick;

  void OnPointerClick(PointerEvent&) override {
    if (interactable) onClick.Invoke();
  }
};

}  // namespace engine
