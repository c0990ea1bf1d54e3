#pragma once

#include <string>

namespace vorn {

// The content folder shipped with this build (overridable for tests by the
// working folder's ./content when the built-in one is missing).
std::string ContentRoot();

}  // namespace vorn
