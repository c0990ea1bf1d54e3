#include "engine/scene/Resources.h"

#include <set>

namespace engine {

Object& Resources::AddTemplate(std::string path, std::unique_ptr<Object> root) {
  Object& ref = *root;
  templates_[std::move(path)] = std::move(root);
  return ref;
}

void Resources::AddAsset(std::string path, std::shared_ptr<Asset> asset) {
  if (asset) asset->SetPath(path);
  assets_[std::move(path)] = std::move(asset);
}

Object* Resources::LoadTemplate(std::string_view path) {
  auto it = templates_.find(path);
  if (it != templates_.end()) return it->second.get();
  if (!provider_) return nullptr;
  std::unique_ptr<Object> root = provider_->LoadTemplate(path);
  if (!root) return nullptr;
  return &AddTemplate(std::string(path), std::move(root));
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path) {
  auto it = assets_.find(path);
  if (it != assets_.end()) return it->second;
  if (!provider_) return nullptr;
  std::shared_ptr<Asset> asset = provider_->LoadAsset(path);
  if (!asset) return nullptr;
  AddAsset(std::string(path), asset);
  return asset;
}

std::vector<std::string> Resources::List(std::string_view prefix) const {
  std::set<std::string> out;
  for (const auto& [p, _] : templates_) {
    if (p.starts_with(prefix)) out.insert(p);
  }
  for (const auto& [p, _] : assets_) {
    if (p.starts_with(prefix)) out.insert(p);
  }
  if (provider_) {
    for (std::string& p : provider_->List(prefix))
      out.insert(std::move(p));
  }
  return {out.begin(), out.end()};
}

void Resources::Clear() {
  templates_.clear();
  assets_.clear();
}

}  // namespace engine
