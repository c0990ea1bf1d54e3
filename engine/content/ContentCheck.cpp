/*
 * Loads the content under a root the way the loader does and counts the error lines this leaves in
 * the log. CheckContent builds its own Resources and loader, loads the build list's scenes first,
 * then walks the folder, sends each file to the reader that fits its JSON shape and collects the
 * results in a CheckedContent. The rules run last over that collection and report through its
 * Error and Warning. The log is the shared record: the result is the number of error lines added
 * after the mark taken at the start.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The text of a listed file, or an error line naming it and nullopt.
std::optional<std::string> ReadText(const std::string& root, const std::string& path) {
  std::string text;
  std::string error;
  if (ReadContentFile(std::filesystem::path(root) / path, text, error)) return text;
  Log::Error(root + "/" + path + ": " + error);
  return std::nullopt;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Far below what the stack holds; the loader reports nodes nested this deep.
constexpr int kMaxFileSearchDepth = 512;

bool NamesSound(std::string_view s) {
  return Lower(s).ends_with(".ogg");
}

// Every string that names an image (by the name of its key or its extension)
// or a sound (by its extension), with its JSON pointer.
void FindMediaPaths(const Json& j, const std::string& at, bool imageKey,
                    std::vector<std::pair<std::string, std::string>>& out, int depth = 0) {
  if (depth > kMaxFileSearchDepth) return;
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // imageKey passes down through arrays but is worked out afresh for each object key, so the
    // strings in "sprite": ["a", "b"] both count as images while those under a nested "name" key
    // need a telling extension.
    if (!s.empty() && (imageKey || Lower(s).ends_with(".png") || NamesSound(s)))
      out.emplace_back(at, s);
    return;
  }
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      FindMediaPaths(j[i], at + "/" + std::to_string(i), imageKey, out, depth + 1);
    return;
  }
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string key = Lower(it.key());
    FindMediaPaths(*it, JsonPointerChild(at, it.key()),
                   key.ends_with("sprite") || key.ends_with("texture"), out, depth + 1);
  }
}

// A missing image is drawn as a plain colour and a missing sound is silence:
// say so before anyone plays.
void CheckMediaFiles(const std::string& root, const std::string& path, const std::string& text) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const std::exception&) {
    return;  // the loader reports the parse error
  }
  std::vector<std::pair<std::string, std::string>> files;
  FindMediaPaths(j, "", false, files);
  for (const auto& [at, file] : files) {
    std::error_code ec;
    const bool inside = SafeContentPath(file);
    // The inside test comes first, so a path leading out of the folder is reported without
    // touching the disk. The error_code form makes a failed lookup false instead of throwing.
    if (inside && std::filesystem::is_regular_file(std::filesystem::path(root) / file, ec))
      continue;
    Log::Error(root + "/" + path + ": " + at + ": no " + (NamesSound(file) ? "sound" : "image") +
               " at '" + file + "'" + (inside ? "" : " (not a path inside the content folder)"));
  }
}

}  // namespace

int ErrorLinesSince(size_t mark) {
  const auto& lines = Log::Lines();
  int n = 0;
  for (size_t i = mark; i < lines.size(); ++i)
    n += lines[i].level == LogLevel::Error;
  return n;
}

CheckedContent::CheckedContent(std::string root, const TypeRegistry& registry, Resources& resources)
    : root_(std::move(root)), registry_(registry), resources_(resources) {}

std::string CheckedContent::File(std::string_view path) const {
  return root_ + "/" + std::string(path);
}

const CheckedTree* CheckedContent::Scene(size_t index) const {
  if (index >= buildList_.size()) return nullptr;
  for (const CheckedTree& tree : trees_) {
    // Matched by path, because a file listed twice in the build list is loaded once: both indices
    // then give the same tree.
    if (tree.scene && tree.path == buildList_[index].path) return &tree;
  }
  return nullptr;
}

std::string CheckedContent::Where(const Asset& asset, std::string_view pointer) const {
  return File(asset.Path()) + ": " + std::string(pointer);
}

void CheckedContent::Error(const std::string& where, const std::string& what) {
  std::string line = where + ": " + what;
  // The leading "e" or "w" keeps an error and a warning with the same text apart in the one set,
  // so neither hides the other.
  if (written_.insert("e" + line).second) Log::Error(line);
}

void CheckedContent::Warning(const std::string& where, const std::string& what) {
  std::string line = where + ": " + what;
  if (written_.insert("w" + line).second) Log::Warning(line);
}

int CheckContent(const std::string& contentRoot, const TypeRegistry& registry, size_t scenesNeeded,
                 const std::vector<ContentRule>& rules) {
  size_t mark = Log::Lines().size();
  registry.Verify();
  std::error_code ec;
  if (!std::filesystem::is_directory(contentRoot, ec)) {
    Log::Error(contentRoot + ": no content folder");
    return ErrorLinesSince(mark);
  }
  // The check owns its resources: nothing it loads reaches a running game.
  Resources resources;
  // The deleter does nothing because the caller owns the registry; the provider merely needs a
  // shared_ptr to it.
  std::shared_ptr<const TypeRegistry> reg(&registry, [](const TypeRegistry*) {});
  auto provider = std::make_shared<ContentProvider>(reg, contentRoot, resources);
  resources.SetProvider(provider);
  ContentLoader& loader = provider->Loader();
  CheckedContent content(loader.ContentRoot(), registry, resources);
  loader.RecordOrigins(&content.origins_);

  auto keepScene = [&content](const std::string& path, std::vector<std::unique_ptr<Object>> roots) {
    CheckedTree tree{path, true, {}};
    for (auto& r : roots) {
      tree.roots.push_back(r.get());
      content.sceneObjects_.push_back(std::move(r));
    }
    content.trees_.push_back(std::move(tree));
  };

  std::set<std::string> scenesDone;
  std::vector<std::string> files = ListContentFiles(contentRoot);
  // Read (and reported) even when missing: the game cannot start without it.
  content.buildList_ = ReadBuildList(contentRoot);
  bool hasBuildList = std::find(files.begin(), files.end(), "build.json") != files.end();
  if (hasBuildList && content.buildList_.size() < scenesNeeded) {
    Log::Error(contentRoot + "/build.json: /scenes: " + std::to_string(content.buildList_.size()) +
               " scene(s) listed, the game needs " + std::to_string(scenesNeeded));
  }
  for (const BuildListEntry& e : content.buildList_) {
    // insert() also marks the scene as done, so a second listing and the folder walk below both
    // pass over it.
    if (e.path.empty() || !scenesDone.insert(e.path).second) continue;
    keepScene(e.path, loader.LoadScene(e.path));
  }
  for (const std::string& path : files) {
    if (path == "build.json" && hasBuildList) continue;
    std::optional<std::string> read = ReadText(contentRoot, path);
    if (!read) continue;
    const std::string& text = *read;
    CheckMediaFiles(loader.ContentRoot(), path, text);
    switch (ClassifyContent(text)) {
      case ContentFileKind::Template:
        // The pointer is borrowed: templates stay with the resources, while scene roots have no
        // other owner and are kept in sceneObjects_.
        if (Object* root = resources.LoadTemplate(path))
          content.trees_.push_back({path, false, {root}});
        break;
      case ContentFileKind::Asset:
        if (auto asset = resources.LoadAsset(path)) content.assets_.push_back(std::move(asset));
        break;
      case ContentFileKind::Scene:
        if (scenesDone.insert(path).second) keepScene(path, loader.SceneFromText(path, text));
        break;
      case ContentFileKind::BuildList:
        ReadBuildList(contentRoot, path);
        break;
      // The loader words the parse error with its line and column.
      case ContentFileKind::Malformed:
        loader.TemplateFromText(path, text);
        break;
      case ContentFileKind::Unknown:
        Log::Error(contentRoot + "/" + path + ": not a scene, template, asset or build list");
        break;
    }
  }
  for (const ContentRule& rule : rules) {
    try {
      rule(content);
    } catch (const std::exception& e) {
      Log::Error(contentRoot + ": a content rule failed: " + e.what());
    }
  }
  // Detached after the rules have run, so objects a rule makes the loader read have their origins
  // recorded too.
  loader.RecordOrigins(nullptr);
  // Counted from the log rather than by each step, so lines written by the registry's Verify, the
  // loader, OnValidate and the rules are included.
  int problems = ErrorLinesSince(mark);
  Log::Info("content check: " + std::to_string(files.size()) + " files, " +
            std::to_string(problems) + " problem(s)");
  return problems;
}

}  // namespace engine
