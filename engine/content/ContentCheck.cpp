#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

int ErrorsSince(size_t mark) {
  const auto& lines = Log::Lines();
  int n = 0;
  for (size_t i = mark; i < lines.size(); ++i)
    n += lines[i].level == LogLevel::Error;
  return n;
}

// The text of a listed file, or an error line naming it and nullopt.
std::optional<std::string> ReadText(const std::string& root, const std::string& path) {
  std::string text;
  std::string error;
  if (ReadContentFile(std::filesystem::path(root) / path, text, error)) return text;
  Log::Error(root + "/" + path + ": " + error);
  return std::nullopt;
}

}  // namespace

int CheckContent(const std::string& contentRoot, const TypeRegistry& registry,
                 size_t scenesNeeded) {
  size_t mark = Log::Lines().size();
  registry.Verify();
  std::error_code ec;
  if (!std::filesystem::is_directory(contentRoot, ec)) {
    Log::Error(contentRoot + ": no content folder");
    return ErrorsSince(mark);
  }
  // The check owns its resources: nothing it loads reaches a running game.
  Resources resources;
  std::shared_ptr<const TypeRegistry> reg(&registry, [](const TypeRegistry*) {});
  auto provider = std::make_shared<ContentProvider>(reg, contentRoot, resources);
  resources.SetProvider(provider);
  ContentLoader& loader = provider->Loader();

  std::set<std::string> scenesDone;
  std::vector<std::string> files = ListContentFiles(contentRoot);
  // Read (and reported) even when missing: the game cannot start without it.
  std::vector<BuildListEntry> scenes = ReadBuildList(contentRoot);
  bool hasBuildList = std::find(files.begin(), files.end(), "build.json") != files.end();
  if (hasBuildList && scenes.size() < scenesNeeded) {
    Log::Error(contentRoot + "/build.json: /scenes: " + std::to_string(scenes.size()) +
               " scene(s) listed, the game needs " + std::to_string(scenesNeeded));
  }
  for (const BuildListEntry& e : scenes) {
    if (e.path.empty() || !scenesDone.insert(e.path).second) continue;
    loader.LoadScene(e.path);
  }
  for (const std::string& path : files) {
    if (path == "build.json" && hasBuildList) continue;
    std::optional<std::string> read = ReadText(contentRoot, path);
    if (!read) continue;
    const std::string& text = *read;
    switch (ClassifyContent(text)) {
      case ContentFileKind::Template:
        resources.LoadTemplate(path);
        break;
      case ContentFileKind::Asset:
        resources.LoadAsset(path);
        break;
      case ContentFileKind::Scene:
        if (scenesDone.insert(path).second) loader.SceneFromText(path, text);
        break;
      case ContentFileKind::BuildList:
        ReadBuildList(contentRoot, path);
        break;
      // The loader words the parse error with its line and column.
      case ContentFileKind::Malformed:
        loader.TemplateFromText(path, text);
        break;
      case ContentFileKind::Unknown:
        Log::Error(contentRoot + "/" + path + ": not a scene, template, asset or build list");
        break;
    }
  }
  int problems = ErrorsSince(mark);
  Log::Info("content check: " + std::to_string(files.size()) + " files, " +
            std::to_string(problems) + " problem(s)");
  return problems;
}

}  // namespace engine
