#pragma once
// Where tests find the repository's own files: the test command sets
// VORN_SOURCE_DIR; without it, the working folder is taken for the root.

#include <string>

namespace engine::testing {

std::string SourceDir();
// The shipped content folder, content/ under the source root.
std::string ContentRoot();

}  // namespace engine::testing
