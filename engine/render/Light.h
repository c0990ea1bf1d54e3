#pragma once
// A light on an object. Directional lights shine along the object's forward
// (+Z); the renderer uses the first enabled one. Point lights shine from the
// object's position, fading to nothing at `range`; the renderer uses up to
// Light::kMaxPointLights of them, nearest the camera first.
// The directional light casts the scene's shadows (engine/render/SunShadow.h):
// `shadowStrength` 0 draws none, 1 leaves only ambient light in them;
// `shadowDistance` is how far from the camera they reach.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  static constexpr int kMaxPointLights = 4;

  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;  // point lights
  float shadowStrength = 1;
  float shadowDistance = 45;
};

}  // namespace engine
