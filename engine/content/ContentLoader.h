#pragma once
// Loads authored JSON (templates, scenes and assets) into objects and assets
// through the reflection registry. The format is described in
// engine/content/FORMAT.md.
//
// Bad input never throws and never crashes: each problem is one error line
// "<file>: <JSON pointer>: <what is wrong>", the offending part keeps its
// default (a skipped component, field, child or reference) and the rest loads.
// A file that cannot be read or parsed yields nothing. After a load every
// component and asset runs OnValidate.
//
// Templates and assets referenced from a file are loaded through `resources`
// (so they are shared and cached); nested template instances are copies of
// the cached template. The loader is re-entrant: loading a template can load
// others through `resources`, whose provider is usually a ContentProvider that
// owns this loader.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentOrigins.h"
#include "engine/content/Reflection.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"

namespace engine {

class ContentLoader {
 public:
  // `contentRoot` is the folder the content paths are relative to; it also
  // prefixes the file names in error lines. The registry and the resources
  // must outlive the loader.
  ContentLoader(const TypeRegistry& registry, Resources& resources, std::string contentRoot);
  ~ContentLoader();
  ContentLoader(const ContentLoader&) = delete;
  ContentLoader& operator=(const ContentLoader&) = delete;

  // A template tree (detached, validated), or null.
  std::unique_ptr<Object> LoadTemplate(std::string_view path);
  // An asset of a registered type (validated), or null.
  std::shared_ptr<Asset> LoadAsset(std::string_view path);
  // The root objects of a scene file (detached, validated).
  std::vector<std::unique_ptr<Object>> LoadScene(std::string_view path);

  // The same from JSON text; `path` names the text in error lines.
  std::unique_ptr<Object> TemplateFromText(std::string_view path, std::string_view text);
  std::shared_ptr<Asset> AssetFromText(std::string_view path, std::string_view text);
  std::vector<std::unique_ptr<Object>> SceneFromText(std::string_view path, std::string_view text);

  const std::string& ContentRoot() const { return root_; }
  // Error lines this loader has written.
  int ErrorCount() const { return errors_; }
  // Records where every object, component and override it reads was
  // authored (null: stop); `origins` must outlive the loads.
  void RecordOrigins(ContentOrigins* origins) { origins_ = origins; }

  // Reads `path` under the content root; false (with an error line) when it
  // is missing or outside the root.
  bool ReadFile(std::string_view path, std::string& text);

 private:
  struct Impl;
  friend struct Impl;
  const TypeRegistry& registry_;
  Resources& resources_;
  std::string root_;
  int errors_ = 0;
  ContentOrigins* origins_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

// Runs OnValidate on every component of the tree (an exception is an error
// line, never a crash). The loader does this after each load; editors and
// tools call it after changing authored values.
void ValidateTree(Object& root);
void ValidateAsset(Asset& asset);

}  // namespace engine
