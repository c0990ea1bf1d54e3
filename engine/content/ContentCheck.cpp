#include "engine/content/ContentCheck.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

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

std::string ReadText(const std::string& root, const std::string& path) {
  std::ifstream in(std::filesystem::path(root) / path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int CheckContent(const std::string& contentRoot, const TypeRegistry& registry) {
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
  bool hasBuildList = std::filesystem::exists(std::filesystem::path(contentRoot) / "build.json");
  if (hasBuildList) {
    for (const BuildListEntry& e : ReadBuildList(contentRoot)) {
      if (e.path.empty() || !scenesDone.insert(e.path).second) continue;
      loader.LoadScene(e.path);
    }
  }
  for (const std::string& path : files) {
    if (path == "build.json" && hasBuildList) continue;
    std::string text = ReadText(contentRoot, path);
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
