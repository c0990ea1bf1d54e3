#pragma once
// On creation, gives its object one of several authored local poses at random.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace vorn {

class RandomTransform : public engine::Component {
  ENGINE_COMPONENT(RandomTransform)

 public:
  struct TransformData {
    engine::Vec3 position{0};
    engine::Vec3 rotation{0};  // Euler degrees
    engine::Vec3 scale{1};
  };

  std::vector<TransformData> transforms;

  void Awake() override;
};

}  // namespace vorn
