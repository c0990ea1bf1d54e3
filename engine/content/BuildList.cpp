/*
 * Turns build list entries into scenes whose builders read their files only when run. Installing
 * content sets the provider first and then the build list, so scenes and resource loads share one
 * content root.
 */
#include "engine/content/BuildList.h"

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentProvider.h"

namespace engine {

namespace {

void EnsureProvider(Runtime& rt, const std::shared_ptr<const TypeRegistry>& registry,
                    const std::string& root) {
  Resources& res = rt.GetResources();
  // A provider already installed is kept, whichever root it was made for.
  if (res.Provider()) return;
  res.SetProvider(std::make_shared<ContentProvider>(registry, root, res));
}

}  // namespace

std::vector<SceneEntry> LoadBuildList(const std::shared_ptr<const TypeRegistry>& registry,
                                      const std::string& contentRoot, std::string_view buildFile) {
  std::vector<SceneEntry> out;
  for (BuildListEntry& e : ReadBuildList(contentRoot, buildFile)) {
    SceneEntry s;
    s.name = e.name;
    // The builder runs long after this function returns, so it copies the root and path and shares
    // ownership of the registry.
    s.build = [registry, contentRoot, path = e.path](Runtime& rt) {
      // An entry without a path keeps its build index but yields no objects.
      if (path.empty()) return std::vector<std::unique_ptr<Object>>{};
      EnsureProvider(rt, registry, contentRoot);
      ContentLoader loader(*registry, rt.GetResources(), contentRoot);
      return loader.LoadScene(path);
    };
    out.push_back(std::move(s));
  }
  return out;
}

void InstallContent(Runtime& runtime, const std::shared_ptr<const TypeRegistry>& registry,
                    const std::string& contentRoot) {
  Resources& res = runtime.GetResources();
  res.SetProvider(std::make_shared<ContentProvider>(registry, contentRoot, res));
  runtime.SetBuildList(LoadBuildList(registry, contentRoot));
}

}  // namespace engine
