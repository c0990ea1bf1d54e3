#pragma once
// The content check: loads every scene, template and asset under a content
// root, runs validation, and reports every problem as an error line naming
// the file and the JSON location. Returns the number of problems (error lines
// written), so a command can exit non-zero when there is one. The build list
// must exist and name at least `scenesNeeded` scenes (the game loads scenes by
// index, so a short list fails only once play reaches the missing one).
//
// Every sprite or texture a file names (a field whose name ends in "sprite"
// or "texture", or any string ending in ".png") and every sound (any string
// ending in ".ogg") must be a file under the root: a missing image is
// otherwise found only when the renderer draws it, a missing sound when it
// stays silent.
//
// The game adds rules that span files (or need a level built) as
// ContentRules: each runs once every file has loaded, with everything loaded
// at hand in a CheckedContent, and reports through it, so its lines take the
// check's form "<root>/<file>: <JSON pointer>: <what>". Warnings are marked
// as such and are not problems.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentOrigins.h"
#include "engine/content/Reflection.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"

namespace engine {

// A loaded template or scene: its file and its root objects.
struct CheckedTree {
  std::string path;
  bool scene = false;
  std::vector<Object*> roots;
};

class CheckedContent;
using ContentRule = std::function<void(CheckedContent&)>;

class CheckedContent {
 public:
  CheckedContent(std::string root, const TypeRegistry& registry, Resources& resources);

  const std::string& Root() const { return root_; }
  // A content path as error lines name it.
  std::string File(std::string_view path) const;
  const TypeRegistry& Registry() const { return registry_; }
  Resources& GetResources() { return resources_; }
  const std::vector<BuildListEntry>& BuildList() const { return buildList_; }
  // Every template and scene that loaded, in file order.
  const std::vector<CheckedTree>& Trees() const { return trees_; }
  // The scene at build index `index`, or null.
  const CheckedTree* Scene(size_t index) const;
  const std::vector<std::shared_ptr<Asset>>& Assets() const { return assets_; }
  template <class T>
  std::vector<std::shared_ptr<T>> AssetsOf() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& a : assets_) {
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
    }
    return out;
  }
  // Every component of type T (derived types included) in every tree. A
  // template's copies inside other files are visited too: a rule's line
  // about a value they share is written once.
  template <class T>
  void ForEach(const std::function<void(T&)>& visit) const {
    for (const CheckedTree& tree : trees_) {
      for (Object* root : tree.roots) {
        for (T* c : root->GetComponentsInChildren<T>(true))
          visit(*c);
      }
    }
  }

  const ContentOrigins& Origins() const { return origins_; }
  std::string Where(const Object& object) const { return origins_.Where(object); }
  std::string Where(const Component& component, std::string_view field = {}) const {
    return origins_.Where(component, field);
  }
  // An asset's file, and a pointer into it ("/fields/levels").
  std::string Where(const Asset& asset, std::string_view pointer) const;

  // "<where>: <what>", each distinct line once.
  void Error(const std::string& where, const std::string& what);
  void Warning(const std::string& where, const std::string& what);

 private:
  friend int CheckContent(const std::string&, const TypeRegistry&, size_t,
                          const std::vector<ContentRule>&);
  std::string root_;
  const TypeRegistry& registry_;
  Resources& resources_;
  ContentOrigins origins_;
  std::vector<BuildListEntry> buildList_;
  std::vector<CheckedTree> trees_;
  std::vector<std::unique_ptr<Object>> sceneObjects_;
  std::vector<std::shared_ptr<Asset>> assets_;
  std::set<std::string> written_;
};

// Error lines written since the log held `mark` lines (a rule's way to tell
// whether what it ran reported anything).
int ErrorLinesSince(size_t mark);

int CheckContent(const std::string& contentRoot, const TypeRegistry& registry,
                 size_t scenesNeeded = 1, const std::vector<ContentRule>& rules = {});

}  // namespace engine
