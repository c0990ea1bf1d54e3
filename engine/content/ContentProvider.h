#pragma once
// The resource provider over a content folder: templates and assets by path,
// loaded (and validated) on first use by a ContentLoader. A file that fails to
// load is remembered, so its errors are reported once.
//
// The provider refers back to the Resources it serves (for the templates and
// assets that files refer to); install it there:
//   auto provider = std::make_shared<ContentProvider>(registry, "content", rt.GetResources());
//   rt.GetResources().SetProvider(provider);
// or use InstallContent (engine/content/BuildList.h), which also sets the
// build list.

#include <memory>
#include <set>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/scene/Resources.h"

namespace engine {

class ContentProvider : public ResourceProvider {
 public:
  ContentProvider(std::shared_ptr<const TypeRegistry> registry, std::string contentRoot,
                  Resources& resources);

  std::unique_ptr<Object> LoadTemplate(std::string_view path) override;
  std::shared_ptr<Asset> LoadAsset(std::string_view path) override;
  // Templates and assets (not scenes or the build list) under the root;
  // reads each file under `prefix` to tell them apart.
  std::vector<std::string> List(std::string_view prefix) override;
  // The same for the files in "Resources" folders, found by the folder
  // listing: only those files are read.
  std::vector<std::string> ListPackaged() override;

  ContentLoader& Loader() { return loader_; }
  const std::shared_ptr<const TypeRegistry>& Registry() const { return registry_; }
  // Content files this provider has read, to load them or to tell what
  // they are (what start-up costs in files).
  int FilesRead() const { return filesRead_; }

 private:
  // The templates and assets among `paths`, each read once to tell.
  std::vector<std::string> TemplatesAndAssets(const std::vector<std::string>& paths);

  std::shared_ptr<const TypeRegistry> registry_;
  ContentLoader loader_;
  std::set<std::string, std::less<>> failed_;
  int filesRead_ = 0;
};

}  // namespace engine
