/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction;
 * an empty path_ means none was made.
 */
#include "engine/persist/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

TempFolder::TempFolder(std::string_view prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the X characters inside pattern, which then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    Log::Error("temp folder: cannot create '" + pattern + "': " + std::strerror(errno));
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
