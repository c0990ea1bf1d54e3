/*
 * Demangles a type's name through the C++ ABI and cuts its outer namespaces, falling back to the
 * raw name when demangling fails.
 */
#include "core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vorn {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Cut the namespaces of the outermost name only.
  size_t end = name.find('<');
  // Searching back from '<' keeps the arguments whole: vorn::Box<vorn::Gate> gives
  // Box<vorn::Gate>.
  size_t cut = name.rfind("::", end == std::string::npos ? name.size() : end);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace vorn
