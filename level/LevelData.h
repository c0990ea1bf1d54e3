#pragma once
// The segment sequences one level is built from. Only the asset itself is
// declared so far; the level generation issue gives it its fields.

#include <string_view>

#include "engine/scene/Resources.h"

namespace vorn {

class LevelData : public engine::Asset {
 public:
  static constexpr std::string_view kTypeName = "LevelData";
  std::string_view AssetTypeName() const override { return kTypeName; }
};

}  // namespace vorn
