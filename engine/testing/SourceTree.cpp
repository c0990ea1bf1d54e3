/*
 * Finds the source root through the VORN_SOURCE_DIR environment variable, read again on each call.
 */
#include "engine/testing/SourceTree.h"

#include <cstdlib>

namespace engine::testing {

std::string SourceDir() {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  return source ? source : ".";
}

std::string ContentRoot() {
  return SourceDir() + "/content";
}

}  // namespace engine::testing
