#pragma once
// A scene's own ambient light and fog. When enabled it writes its values to
// the runtime's RenderSettings module (the renderer reads them each frame);
// when disabled (its scene unloading, say) it puts back what it replaced, so
// a scene without one draws with the defaults rather than the last scene's
// light. One per scene: two enabled at once overwrite each other.
// Without a RenderSettings module it does nothing.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneLighting : public Component {
  ENGINE_COMPONENT(SceneLighting)
 public:
  Color ambientColor{0.4f, 0.42f, 0.48f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.75f, 0.85f, 1};
  // Linear fog between these distances from the camera.
  float fogStartDistance = 20;
  float fogEndDistance = 120;

  void OnEnable() override;
  void OnDisable() override;
  // Fog distances below 0, or an end not past the start, are reported and
  // moved apart.
  void OnValidate() override;

 private:
  // The module's values from before this component applied its own.
  struct Replaced {
    Color ambientColor;
    bool fog = false;
    Color fogColor;
    float fogStartDistance = 0;
    float fogEndDistance = 0;
  };
  Replaced replaced_;
  bool applied_ = false;
};

}  // namespace engine
