#pragma once
// The main camera: the renderer draws the scene from its object's pose with
// its lens. Virtual cameras (engine/camera) drive both through the brain.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Lens {
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool operator==(const Lens&) const = default;
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  Lens lens;
  Color backgroundColor{0.45f, 0.72f, 0.90f, 1};
  // The camera the renderer draws from: the first enabled one tagged "MainCamera".
};

}  // namespace engine
