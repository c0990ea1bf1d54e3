#pragma once
// The per-user folder the game keeps its progress in: $XDG_DATA_HOME/vorn, or
// $HOME/.local/share/vorn, unless the runtime or `vorn --data-dir DIR` points
// it elsewhere (tests and CI do). The runtime owns one.

#include <filesystem>
#include <string_view>

#include "engine/persist/Result.h"

namespace engine {

class DataFolder {
 public:
  // An empty path goes back to the per-user default.
  void SetOverride(std::filesystem::path path) { override_ = std::move(path); }
  const std::filesystem::path& Override() const { return override_; }

  // The folder in use; not created. Empty when neither an override nor a home
  // folder is known.
  std::filesystem::path Path() const;

  // The folder in use, created (with its parents) when missing. Logs an error
  // line when it cannot be created.
  Result<std::filesystem::path> Ensure() const;

  // The per-user default from the two environment values (empty when unset).
  // XDG_DATA_HOME counts only when absolute, as the XDG rules say.
  static std::filesystem::path DefaultPath(std::string_view xdgDataHome, std::string_view home);

 private:
  std::filesystem::path override_;
};

}  // namespace engine
