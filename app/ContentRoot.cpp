/*
 * Prefers the content folder compiled in, if present at run time, over ./content.
 */
#include "app/ContentRoot.h"

#include <filesystem>

namespace vorn {

std::string ContentRoot() {
#ifdef VORN_CONTENT_DIR
  if (std::filesystem::is_directory(VORN_CONTENT_DIR)) return VORN_CONTENT_DIR;
#endif
  return "content";
}

}  // namespace vorn
