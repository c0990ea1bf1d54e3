#pragma once
// How the brain moves from one live virtual camera to the next.

#include <string>

namespace engine {

struct CameraBlend {
  enum class Style { Cut, Linear, EaseInOut, EaseIn, EaseOut };
  Style style = Style::EaseInOut;
  float time = 2;  // seconds; 0 or less cuts

  bool IsCut() const { return style == Style::Cut || time <= 0; }
  // Weight of the incoming camera after `elapsed` seconds (0..1).
  float Weight(float elapsed) const;
};

// A blend for one ordered pair of cameras, named by their objects' names; an
// empty name matches any camera.
struct CameraBlendRule {
  std::string fromCamera;
  std::string toCamera;
  CameraBlend blend;
};

}  // namespace engine
