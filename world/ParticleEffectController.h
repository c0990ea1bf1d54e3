#pragma once
// Makes a one-shot effect clean up after itself: starts every particle system
// of the effect on its first frame and destroys the effect's object in the
// first frame in which none of them plays any more. Creators add it to an
// effect instance and forget the instance.

#include <vector>

#include "core/ExecutionOrder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace vorn {

class ParticleEffectController : public engine::Component {
  ENGINE_COMPONENT(ParticleEffectController)

 public:
  // On its object and active descendants, in hierarchy order; collected on
  // the first frame.
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

  int ExecutionOrder() const override { return order::kParticleEffectController; }
  void Start() override;
  void Update() override;
};

}  // namespace vorn
