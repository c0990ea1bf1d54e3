#pragma once
// Surface values shared by colliders. Two touching surfaces combine by product
// (a frictionless character slides along any wall).

#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Resources.h"

namespace engine {

class PhysicsMaterial : public Asset {
 public:
  static constexpr float kDefaultFriction = 0.6f;

  float friction = kDefaultFriction;
  float bounciness = 0;  // 0 = no bounce, 1 = keeps all its speed

  std::string_view AssetTypeName() const override { return "PhysicsMaterial"; }
  void OnValidate() override {
    friction = std::max(friction, 0.0f);
    bounciness = math::Clamp01(bounciness);
  }
};

}  // namespace engine
