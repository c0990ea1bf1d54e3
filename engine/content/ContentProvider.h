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
  // Templates and assets (not scenes or the build list) under the root.
  std::vector<std::string> List(std::string_view prefix) override;

  ContentLoader& Loader() { return loader_; }
  const std::shared_ptr<const TypeRegistry>& Registry() const { return registry_; }

 private:
  std::shared_ptr<const TypeRegistry> registry_;
  ContentLoader loader_;
  std::set<std::string, std::less<>> failed_;
};

}  // namespace engine
