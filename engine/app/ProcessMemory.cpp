/*
 * Multiplies the kernel's resident page count by the page size: 1000 pages of 4096 bytes give
 * 4096000.
 */
#include "engine/app/ProcessMemory.h"

#include <fstream>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {

size_t ResidentMemoryBytes() {
#if defined(__linux__)
  // statm: total pages, then resident pages.
  std::ifstream statm("/proc/self/statm");
  size_t total = 0;
  size_t resident = 0;
  // An unreadable or malformed statm counts as unknown.
  if (!(statm >> total >> resident)) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? resident * static_cast<size_t>(page) : 0;
#else
  return 0;
#endif
}

}  // namespace engine
