#pragma once
// On creation, destroys its object unless the screen's aspect ratio is close
// to one of the authored (width, height) pairs.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace vorn {

class DestroyIfNotOnAspectRatio : public engine::Component {
  ENGINE_COMPONENT(DestroyIfNotOnAspectRatio)

 public:
  std::vector<engine::Vec2> aspectRatios;
  float tolerance = 0;

  void Awake() override;
};

}  // namespace vorn
