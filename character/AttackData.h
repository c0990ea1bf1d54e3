#pragma once
// What one attack is: its animation, whether it shoots, what it shoots and
// how fast. Authored per attack; the turrets do not pick one yet.

#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Resources.h"

namespace vorn {

class AttackData : public engine::Asset {
 public:
  static constexpr std::string_view kTypeName = "AttackData";
  std::string_view AssetTypeName() const override { return kTypeName; }

  const std::shared_ptr<engine::AnimationClip>& AttackAnimationClip() const {
    return attackAnimationClip;
  }
  bool IsRanged() const { return isRanged; }
  const engine::Ref<engine::Object>& Projectile() const { return projectile; }
  float ProjectileSpeed() const { return projectileSpeed; }
  // Seconds: the clip's length, 0 without a clip.
  float Duration() const { return attackAnimationClip ? attackAnimationClip->length : 0; }

  std::shared_ptr<engine::AnimationClip> attackAnimationClip;
  bool isRanged = false;
  engine::Ref<engine::Object> projectile;
  float projectileSpeed = 0;
};

}  // namespace vorn
