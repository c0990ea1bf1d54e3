#pragma once
// Searching what was logged, for tests (engine::Log::Contains answers yes or
// no; these give the lines themselves, for counts and failure messages).

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine::testing {

// The error lines kept since the last Log::Clear() that contain `fragment`.
inline std::vector<std::string> ErrorsContaining(std::string_view fragment) {
  std::vector<std::string> found;
  for (const LogLine& line : Log::Lines()) {
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos)
      found.push_back(line.text);
  }
  return found;
}

}  // namespace engine::testing
