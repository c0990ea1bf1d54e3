#pragma once
// Scene-wide lighting values: ambient light and fog. Held by the runtime as a
// module (present headless too, so game code can set them without a window);
// the renderer reads them each frame.

#include "engine/math/Math.h"
#include "engine/scene/Runtime.h"

namespace engine {

class RenderSettings : public RuntimeModule {
 public:
  Color ambientColor{0.4f, 0.42f, 0.48f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.75f, 0.85f, 1};
  // Linear fog between these distances from the camera.
  float fogStartDistance = 20;
  float fogEndDistance = 120;
};

}  // namespace engine
