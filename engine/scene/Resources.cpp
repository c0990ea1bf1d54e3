/*
 * Answers loads by path from two in-memory maps, asking the provider on a miss and keeping what it
 * returns. Listings merge the maps' paths with the provider's, so a path appears once whether it
 * is loaded, merely provided, or both.
 */
#include "engine/scene/Resources.h"

#include <set>

namespace engine {

bool IsPackagedPath(std::string_view path) {
  // The slash before the name matters: "MyResources/a" does not count as packaged.
  return path.starts_with("Resources/") || path.find("/Resources/") != std::string_view::npos;
}

std::vector<std::string> ResourceProvider::ListPackaged() {
  std::vector<std::string> out = List("");
  std::erase_if(out, [](const std::string& p) { return !IsPackagedPath(p); });
  return out;
}

Object& Resources::AddTemplate(std::string path, std::unique_ptr<Object> root) {
  Object& ref = *root;
  // An earlier tree under the same path is destroyed here, so pointers to it from LoadTemplate end
  // with it.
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
  // A failed load is not remembered: the next call asks the provider again.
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
  auto under = [prefix](const std::string& p) { return p.starts_with(prefix); };
  return Collect(under, provider_ ? provider_->List(prefix) : std::vector<std::string>{});
}

std::vector<std::string> Resources::ListPackaged() const {
  return Collect([](const std::string& p) { return IsPackagedPath(p); },
                 provider_ ? provider_->ListPackaged() : std::vector<std::string>{});
}

std::vector<std::string> Resources::Collect(const std::function<bool(const std::string&)>& keep,
                                            std::vector<std::string> provided) const {
  // The set sorts and drops duplicates: provided {b, a} plus a loaded template a gives {a, b}.
  std::set<std::string> out(std::make_move_iterator(provided.begin()),
                            std::make_move_iterator(provided.end()));
  for (const auto& [p, _] : templates_) {
    if (keep(p)) out.insert(p);
  }
  for (const auto& [p, _] : assets_) {
    if (keep(p)) out.insert(p);
  }
  return {out.begin(), out.end()};
}

void Resources::Clear() {
  // provider_ stays, so later loads fill the maps again.
  templates_.clear();
  assets_.clear();
}

}  // namespace engine
