/*
 * Settles which folder holds the saved progress and creates it on request. Path looks at the
 * override first and at the environment after it, afresh on each call, so nothing is cached
 * between calls. Ensure builds on Path and turns both an unknown folder and a failed creation into
 * a logged error and a failed Result.
 */
#include "engine/persist/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr std::string_view kAppFolder = "vorn";

// Unset and set-but-empty look the same to the caller. The view points into the environment
// itself, so it must be copied before the variable changes.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// HOME may be unset in services and some CI runners; the password database
// still knows the home folder.
std::string_view HomeFolder() {
  std::string_view home = Env("HOME");
  if (!home.empty()) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? std::string_view(entry->pw_dir) : std::string_view();
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath(std::string_view xdgDataHome, std::string_view home) {
  if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
    return std::filesystem::path(xdgDataHome) / kAppFolder;
  }
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
  return {};
}

std::filesystem::path DataFolder::Path() const {
  if (!override_.empty()) return override_;
  return DefaultPath(Env("XDG_DATA_HOME"), HomeFolder());
}

Result<std::filesystem::path> DataFolder::Ensure() const {
  std::filesystem::path path = Path();
  if (path.empty()) {
    std::string message = "data folder: no home folder known and no data folder given";
    Log::Error(message);
    return Result<std::filesystem::path>::Fail(std::move(message));
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return path;
  // No error was reported, yet the path is not a folder; the message and the Result still need a
  // code.
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  std::string message = "data folder: cannot create '" + path.string() + "': " + ec.message();
  Log::Error(message);
  return Result<std::filesystem::path>::Fail(std::move(message), ec.value());
}

}  // namespace engine
