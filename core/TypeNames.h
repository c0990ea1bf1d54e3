#pragma once
// Readable names of C++ types for log lines.

#include <string>
#include <typeinfo>

namespace vorn {

// The type's name without its namespaces: "vorn::GameState" gives "GameState".
std::string SimpleTypeName(const std::type_info& type);

}  // namespace vorn
