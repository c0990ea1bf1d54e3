#pragma once
// What the process holds in memory, for soak runs that look for leaks.

#include <cstddef>

namespace engine {

// Resident set size in bytes; 0 where the platform does not say.
size_t ResidentMemoryBytes();

}  // namespace engine
