#pragma once
// A copy of the character's top block on its way out of the backpack: it
// flies in a straight line to a target over GameSettings::blockMonetizeTime,
// lifted and scaled by the settings' resource curves (which get the unclamped
// progress), and lands one frame after its progress reaches 1. What landing
// does is the subclass's; the copy is then removed.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace vorn {

class FlyingBlock : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  engine::Vec3 startingPosition{0};
  engine::Vec3 startingScale{1};
  float timePassed = 0;

 protected:
  FlyingBlock() = default;
  FlyingBlock(const FlyingBlock&) = default;

  // Where the block flies this frame; its start when the target is gone.
  virtual engine::Vec3 TargetPosition() const = 0;
  virtual void Land() = 0;
};

}  // namespace vorn
