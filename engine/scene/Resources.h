#pragma once
// Packaged resources: templates (object trees kept outside every scene) and
// assets, listed and loaded by path without any scene. A provider (the
// content loader) fills them on demand; code and tests can add them directly.
// The packaged ones are those in a folder named "Resources", anywhere: they
// are found by path alone, so start-up reads no other file to find them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

// Authored data that is not an object tree (settings, level data, curves...).
class Asset : public Tracked {
 public:
  ~Asset() override = default;
  virtual std::string_view AssetTypeName() const = 0;
  // Authored values were loaded or edited: correct what breaks the rules.
  virtual void OnValidate() {}
  const std::string& Path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }
  // The file as error lines name it (under the real content folder); the
  // path when no loader said where it came from.
  const std::string& File() const { return file_.empty() ? path_ : file_; }
  void SetFile(std::string f) { file_ = std::move(f); }

 private:
  std::string path_;
  std::string file_;
};

// A path inside a folder named "Resources" ("Resources/a", "x/Resources/b").
bool IsPackagedPath(std::string_view path);

class ResourceProvider {
 public:
  virtual ~ResourceProvider() = default;
  virtual std::unique_ptr<Object> LoadTemplate(std::string_view path) = 0;
  virtual std::shared_ptr<Asset> LoadAsset(std::string_view path) = 0;
  // Paths of every template and asset whose path starts with `prefix`.
  virtual std::vector<std::string> List(std::string_view prefix) = 0;
  // Paths of the packaged templates and assets. A provider that can tell
  // them by path alone should, rather than look at everything it holds.
  virtual std::vector<std::string> ListPackaged();
};

class Resources {
 public:
  void SetProvider(std::shared_ptr<ResourceProvider> provider) { provider_ = std::move(provider); }
  ResourceProvider* Provider() const { return provider_.get(); }

  // Takes a detached tree as a template under `path`.
  Object& AddTemplate(std::string path, std::unique_ptr<Object> root);
  void AddAsset(std::string path, std::shared_ptr<Asset> asset);

  // The template at `path` (loading it through the provider once), or null.
  Object* LoadTemplate(std::string_view path);
  std::shared_ptr<Asset> LoadAsset(std::string_view path);
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path));
  }
  // Every loaded asset of type T whose path starts with prefix, loading the
  // listed ones first.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAll(std::string_view prefix) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& p : List(prefix)) {
      if (auto a = std::dynamic_pointer_cast<T>(LoadAsset(p))) out.push_back(a);
    }
    return out;
  }
  std::vector<std::string> List(std::string_view prefix) const;
  // The packaged templates and assets, added or provided, sorted.
  std::vector<std::string> ListPackaged() const;
  void Clear();

 private:
  // The added paths that `keep` accepts, with the provider's, sorted.
  std::vector<std::string> Collect(const std::function<bool(const std::string&)>& keep,
                                   std::vector<std::string> provided) const;

  std::shared_ptr<ResourceProvider> provider_;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
};

}  // namespace engine
