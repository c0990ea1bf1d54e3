#pragma once
// What the files under a content root are, and the build list of scenes.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ContentFileKind { Template, Asset, Scene, BuildList, Malformed, Unknown };

// By the shape of the JSON: {"scenes": [...]} a build list, {"objects": [...]}
// a scene, {"type": name, ...} an asset, any other object node a template.
ContentFileKind ClassifyContent(std::string_view text);

// Every .json file under the root, as content paths ("levels/a.json"), sorted.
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
