/*
 * Finds, reads and sorts out the JSON files of a content folder without building any objects.
 * Files are classified by their top-level keys alone, so neither folder nor file name decides what
 * a file is. The build list reader logs its own errors and returns what it could read, while the
 * file reader hands its error back for the caller to word.
 */
#include "engine/content/ContentFiles.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/persist/AtomicFile.h"

namespace engine {

using Json = nlohmann::json;

bool ReadContentFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  Result<std::vector<uint8_t>> bytes = AtomicFile::ReadFile(file, kMaxContentFileBytes);
  if (!bytes) {
    error = bytes.ErrorCode() == ENOENT ? "missing file" : bytes.Error();
    return false;
  }
  // Reached only on success; after a failure text is left as it was.
  text.assign(bytes->begin(), bytes->end());
  return true;
}

std::string JsonErrorMessage(const std::exception& error) {
  std::string what = error.what();
  // The JSON library starts its messages with a tag such as "[json.exception.parse_error.101] ";
  // the text after the first "] " is what a person needs.
  size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

ContentFileKind ClassifyContent(std::string_view text) {
  // With exceptions turned off, a parse error gives a discarded value instead of throwing.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return ContentFileKind::Malformed;
  if (!j.is_object()) return ContentFileKind::Unknown;
  // The order decides when several keys are present: a file with both "objects" and "type" is a
  // scene. An object with none of the three keys is taken for a template.
  if (j.contains("scenes")) return ContentFileKind::BuildList;
  if (j.contains("objects")) return ContentFileKind::Scene;
  if (j.contains("type")) return ContentFileKind::Asset;
  return ContentFileKind::Template;
}

std::vector<std::string> ListContentFiles(const std::string& contentRoot) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(contentRoot, ec)) return out;
  // An error while walking ends the loop, and the files found so far are still returned.
  for (fs::recursive_directory_iterator it(contentRoot, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Kept apart from ec so that one unreadable entry, such as a dangling link, doesn't stop the
    // walk. If its name ends in .json it is still listed.
    std::error_code typeError;
    if (it->is_directory(typeError) || it->path().extension() != ".json") continue;
    // Lexical: a link keeps its own name, whatever it points at.
    out.push_back(it->path().lexically_relative(contentRoot).generic_string());
  }
  // Directory order is unspecified; sorting makes reports come out in the same order on every run.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<BuildListEntry> ReadBuildList(const std::string& contentRoot,
                                          std::string_view buildFile) {
  std::vector<BuildListEntry> out;
  std::string file = contentRoot + "/" + std::string(buildFile);
  auto error = [&](const std::string& where, const std::string& what) {
    Log::Error(file + ": " + (where.empty() ? "" : where + ": ") + what);
  };
  std::string text;
  std::string why;
  if (!ReadContentFile(std::filesystem::path(contentRoot) / std::string(buildFile), text, why)) {
    error("", why);
    return out;
  }
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception& e) {
    error("", "malformed JSON: " + JsonErrorMessage(e));
    return out;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error("", "expected {\"scenes\": [scene files by build index]}");
    return out;
  }
  const Json& scenes = j["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    const Json& s = scenes[i];
    std::string where = "/scenes/" + std::to_string(i);
    BuildListEntry e;
    if (s.is_string()) {
      e.path = s.get<std::string>();
    } else if (s.is_object() && s.contains("path") && s["path"].is_string()) {
      e.path = s["path"].get<std::string>();
      if (s.contains("name") && s["name"].is_string()) e.name = s["name"].get<std::string>();
    } else {
      error(where, "expected a scene path or {\"name\": name, \"path\": path}");
      // Keep the index of the scenes after it: an empty entry builds nothing.
    }
    // The name falls back to the file's stem: "scenes/Level1.json" becomes "Level1".
    if (e.name.empty() && !e.path.empty()) e.name = std::filesystem::path(e.path).stem().string();
    out.push_back(std::move(e));
  }
  return out;
}

bool SafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
    return false;
  std::filesystem::path p{std::string(path)};
  // Whole parts are compared, so "a..b.png" passes, while "a/../b.png" is refused although it
  // would stay inside.
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

// Escapes the key as JSON Pointer requires, or a slash in it would read as another level: "a/b~c"
// under "/x" gives "/x/a~1b~0c".
std::string JsonPointerChild(const std::string& at, std::string_view key) {
  std::string out = at + "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace engine
