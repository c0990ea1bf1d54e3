#pragma once
// A hidden developer code: a sequence of taps, each in the upper or the lower
// half of the screen.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Resources.h"

namespace vorn {

class DevCode : public engine::Asset {
 public:
  static constexpr std::string_view kTypeName = "DevCode";
  std::string_view AssetTypeName() const override { return kTypeName; }

  enum class CodeKeys : int32_t { Up = 0, Down = 1 };

  const std::vector<CodeKeys>& Keys() const { return keys; }
  // A code has at least one key.
  void OnValidate() override {
    if (keys.empty()) keys.push_back(CodeKeys::Up);
  }

  std::vector<CodeKeys> keys;
};

}  // namespace vorn
