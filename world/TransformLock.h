#pragma once
// Keeps its object at a fixed world orientation whatever its parents do.
// Declared outside the game's namespace, like the content that names it.

#include "engine/scene/Component.h"

class TransformLock : public engine::Component {
  ENGINE_COMPONENT(TransformLock)

 public:
  void Update() override;
};
