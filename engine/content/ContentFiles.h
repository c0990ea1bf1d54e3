#pragma once
// What the files under a content root are, and the build list of scenes.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Far above any authored file (the shipped ones are under 100 KiB) and far
// below what a phone can hold: a link to a device that never ends stops here.
constexpr size_t kMaxContentFileBytes = size_t{16} << 20;

// The text of one content file. Anything but a regular file (a FIFO, a
// device, a folder) and anything above kMaxContentFileBytes is refused
// without blocking; `error` then says why ("missing file" when absent).
bool ReadContentFile(const std::filesystem::path& file, std::string& text, std::string& error);

// A JSON library error (syntax, a number beyond double range, ...) as the
// words of an error line, without the library's tag.
std::string JsonErrorMessage(const std::exception& error);

// A relative path that stays inside the content folder (no "..", not
// absolute, no backslash).
bool SafeContentPath(std::string_view path);

// The JSON pointer of `key` under the node at `at`, with '~' and '/' escaped.
std::string JsonPointerChild(const std::string& at, std::string_view key);

enum class ContentFileKind { Template, Asset, Scene, BuildList, Malformed, Unknown };

// By the shape of the JSON: {"scenes": [...]} a build list, {"objects": [...]}
// a scene, {"type": name, ...} an asset, any other object node a template.
ContentFileKind ClassifyContent(std::string_view text);

// Every .json entry under the root that is not a folder, as content paths
// ("levels/a.json"), sorted. A FIFO or device is listed, so that the check
// reports it.
std::vector<std::string> ListContentFiles(const std::string& contentRoot);

struct BuildListEntry {
  std::string name;  // the scene's name (the file name without folder and extension by default)
  std::string path;  // the scene file under the content root
};

// The scenes of the build list file (index = position); each problem is an
// error line naming the file and location.
std::vector<BuildListEntry> ReadBuildList(const std::string& contentRoot,
                                          std::string_view buildFile = "build.json");

}  // namespace engine
