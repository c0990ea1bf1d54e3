#pragma once
// Test support: the repository's content folder (CTest names the source
// folder in VORN_SOURCE_DIR).

#include <cstdlib>
#include <string>

namespace vorn::testing {

inline std::string ShippedContent() {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  return std::string(source ? source : ".") + "/content";
}

}  // namespace vorn::testing
