#pragma once
// Amounts of money, rock and wood: prices and what has been paid of them.
// The field order (money, rock, wood) is the stored and authored order; it
// differs from ResourceHandInPoint::ResourceType's (money, wood, rock).

#include <cstdint>

#include "core/Saturating.h"

namespace vorn {

class ResourceCollection {
 public:
  int32_t Money = 0;
  int32_t Rock = 0;
  int32_t Wood = 0;

  int32_t Total() const { return SaturatingAdd(SaturatingAdd(Money, Rock), Wood); }
  // Every amount at least the other's.
  bool Satisfies(const ResourceCollection& other) const {
    return Money >= other.Money && Wood >= other.Wood && Rock >= other.Rock;
  }
  // Equal by value; an absent collection equals nothing.
  bool Equals(const ResourceCollection* other) const {
    return other && Money == other->Money && Rock == other->Rock && Wood == other->Wood;
  }
  bool operator==(const ResourceCollection& other) const { return Equals(&other); }
  bool operator!=(const ResourceCollection& other) const { return !Equals(&other); }
};

}  // namespace vorn
