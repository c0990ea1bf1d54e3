#include "core/AssetAccessor.h"

#include <string>
#include <vector>

#include "core/InstanceRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace vorn {

AssetAccessor* AssetAccessor::Instance() {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return nullptr;
  InstanceRegistry& registry = InstanceRegistry::Of(*rt);
  engine::Ref<AssetAccessor>& instance = registry.Accessor();
  if (instance) return instance.Get();
  // Loading the accessor loads the settings and what they refer to, whose
  // checks may ask for the settings again: they are not complete yet, so
  // there is nothing to check against (the content check loads each file
  // again once they are).
  if (registry.AccessorLoading()) return nullptr;
  struct LoadingMark {
    InstanceRegistry& registry;
    explicit LoadingMark(InstanceRegistry& r) : registry(r) { registry.SetAccessorLoading(true); }
    ~LoadingMark() { registry.SetAccessorLoading(false); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
  } mark(registry);
  engine::Resources& resources = rt->GetResources();
  for (const std::string& path : resources.ListPackaged()) {
    engine::Object* root = resources.LoadTemplate(path);
    if (!root) continue;
    std::vector<AssetAccessor*> found = root->GetComponentsInChildren<AssetAccessor>(true);
    if (found.empty()) continue;
    instance = found.front();
    break;
  }
  if (!instance) engine::Log::Error("No AssetAccessor object found in any Resources folder");
  return instance.Get();
}

GameSettings* AssetAccessor::Settings() {
  AssetAccessor* accessor = Instance();
  return accessor ? accessor->GameSettings() : nullptr;
}

void PackageSettings(engine::Runtime& rt, std::shared_ptr<GameSettings> settings) {
  auto holder = engine::Object::Create("AssetAccessor");
  holder->AddComponent<AssetAccessor>().gameSettings = std::move(settings);
  rt.GetResources().AddTemplate("Resources/AssetAccessor", std::move(holder));
}

}  // namespace vorn
