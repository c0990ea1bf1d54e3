#pragma once
// A fresh folder under the system temporary folder, removed with everything
// in it when this goes away. For tests that need a real data folder.

#include <filesystem>
#include <string_view>

namespace engine {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "vorn-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Empty when the folder could not be made (an error line says why).
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
