#include "core/AssetAccessor.h"

#include <string>
#include <vector>

#include "core/InstanceRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace vorn {

namespace {

// Packaged resources are the files in folders named "Resources", anywhere.
bool InResourceFolder(std::string_view path) {
  return path.starts_with("Resources/") || path.find("/Resources/") != std::string_view::npos;
}

}  // namespace

AssetAccessor* AssetAccessor::Instance() {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return nullptr;
  engine::Ref<AssetAccessor>& instance = InstanceRegistry::Of(*rt).Accessor();
  if (instance) return instance.Get();
  engine::Resources& resources = rt->GetResources();
  for (const std::string& path : resources.List("")) {
    if (!InResourceFolder(path)) continue;
    engine::Object* root = resources.LoadTemplate(path);
    if (!root) continue;
    std::vector<AssetAccessor*> found = root->GetComponentsInChildren<AssetAccessor>(true);
    if (found.empty()) continue;
    instance = found.front();
    return found.front();
  }
  engine::Log::Error("No AssetAccessor object found in any Resources folder");
  return nullptr;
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
