/*
 * Serves templates and assets by path through the loader, and lists which files under the content
 * root are of those two kinds. Both loads share one set of failed paths, checked before the loader
 * is called; successful results are not kept here. Listings narrow the paths by name first and
 * open only what remains.
 */
#include "engine/content/ContentProvider.h"

#include <filesystem>

#include "engine/content/ContentFiles.h"

namespace engine {

// The loader is given *registry_, not the parameter, which has been moved from by then; this needs
// registry_ declared before loader_. The registry must not be null.
ContentProvider::ContentProvider(std::shared_ptr<const TypeRegistry> registry,
                                 std::string contentRoot, Resources& resources)
    : registry_(std::move(registry)), loader_(*registry_, resources, std::move(contentRoot)) {}

std::unique_ptr<Object> ContentProvider::LoadTemplate(std::string_view path) {
  // A path that failed as a template is also refused as an asset, and the reverse.
  if (failed_.count(path)) return nullptr;
  ++filesRead_;
  std::unique_ptr<Object> root = loader_.LoadTemplate(path);
  if (!root) failed_.emplace(path);
  return root;
}

std::shared_ptr<Asset> ContentProvider::LoadAsset(std::string_view path) {
  if (failed_.count(path)) return nullptr;
  ++filesRead_;
  std::shared_ptr<Asset> asset = loader_.LoadAsset(path);
  if (!asset) failed_.emplace(path);
  return asset;
}

std::vector<std::string> ContentProvider::List(std::string_view prefix) {
  std::vector<std::string> paths = ListContentFiles(loader_.ContentRoot());
  // This compares plain text, not folders: "ui" also keeps "ui_old/a.json".
  std::erase_if(paths, [prefix](const std::string& p) { return !p.starts_with(prefix); });
  return TemplatesAndAssets(paths);
}

std::vector<std::string> ContentProvider::ListPackaged() {
  std::vector<std::string> paths = ListContentFiles(loader_.ContentRoot());
  std::erase_if(paths, [](const std::string& p) { return !IsPackagedPath(p); });
  return TemplatesAndAssets(paths);
}

std::vector<std::string> ContentProvider::TemplatesAndAssets(
    const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const std::string& p : paths) {
    std::string text;
    std::string error;
    // Counted before the read, so unreadable files count too.
    ++filesRead_;
    // Listing is quiet: problems are reported when a file is loaded.
    if (!ReadContentFile(std::filesystem::path(loader_.ContentRoot()) / p, text, error)) continue;
    ContentFileKind kind = ClassifyContent(text);
    if (kind == ContentFileKind::Template || kind == ContentFileKind::Asset) out.push_back(p);
  }
  return out;
}

}  // namespace engine
