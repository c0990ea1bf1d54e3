#pragma once
// Rounding as the game's rules state it: to the nearest integer, halves to
// the even neighbour (2.5 gives 2, 3.5 gives 4), whatever the FPU mode.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vorn {

// Clamped to the int32 range (NaN gives 0), so no input makes it undefined.
inline int32_t RoundToEven(double value) {
  if (std::isnan(value)) return 0;
  double down = std::floor(value);
  double diff = value - down;
  double r = down;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(down, 2.0) != 0)) r = down + 1;
  r = std::clamp(r, static_cast<double>(std::numeric_limits<int32_t>::min()),
                 static_cast<double>(std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(r);
}

}  // namespace vorn
