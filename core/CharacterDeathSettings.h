#pragma once
// Two authored switches about the death ragdoll. Nothing reads them yet.

#include <string_view>

#include "engine/scene/Resources.h"

namespace vorn {

class CharacterDeathSettings : public engine::Asset {
 public:
  static constexpr std::string_view kTypeName = "CharacterDeathSettings";
  std::string_view AssetTypeName() const override { return kTypeName; }

  bool ragdollOnLandDeath = false;
  bool ragdollOnWaterDeath = false;
};

}  // namespace vorn
