/*
 * Finds the loaded driver libraries in the process's memory map and pins them there.
 */
#include "engine/testing/GlDriver.h"

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace engine::testing {

void PinGlDriver() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t slash = line.find('/');
    if (slash == std::string::npos || line.find("_dri.so") == std::string::npos) continue;
    // RTLD_NOLOAD loads nothing new; RTLD_NODELETE keeps the library mapped after later closes.
    dlopen(line.substr(slash).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace engine::testing
