#pragma once
// The player's progress: int32 values by key in an SQLite file in the data
// folder. Reads come from memory (the game reads a key every physics step);
// every write reaches the disk before SetInt returns. A store that cannot be
// read is set aside, reported and replaced by the last good copy (kept with
// KeepLastGoodCopy, through SQLite's backup API) or an empty one: the game
// goes on. A write refused by a lock or a full disk is said, never waited
// for, and written again after the next write that goes through.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "progress.sqlite";
  // Beside the store: the copy kept at the moments that matter.
  static constexpr std::string_view kLastGoodCopySuffix = ".last-good";

  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (or creates) the store file in `folder`, closing any open one.
  // Returns false when the store could not be used as found: it then starts
  // empty, an error line says why, and a corrupt file was renamed aside
  // (to "<file>.corrupt-<unix time>"). When no file can be opened at all the
  // store works from memory only and writes are lost at exit. A store that
  // can be read but not written is read, said once, and then kept in memory
  // only (so saves do not fail one by one).
  bool Open(const std::filesystem::path& folder);
  void Close();
  // True while writes reach a file.
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& FilePath() const { return path_; }

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
  }
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  size_t Count() const { return values_.size(); }

  // A failed disk write is logged; the value is kept in memory regardless.
  void SetInt(std::string_view key, int32_t value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The writes of one moment (a win, a loss, going to the background) reach
  // the disk together or not at all: from the first Moment made to the end
  // of the last, they are one transaction, committed and synced at its end.
  class Moment {
   public:
    explicit Moment(KeyValueStore& store) : store_(store) { store_.BeginMoment(); }
    ~Moment() { store_.EndMoment(); }
    Moment(const Moment&) = delete;
    Moment& operator=(const Moment&) = delete;

   private:
    KeyValueStore& store_;
  };

  // Copies the store, as it is on disk, to "<file>.last-good" (an error line
  // when it cannot). The game keeps one after each level won.
  bool KeepLastGoodCopy();
  std::filesystem::path LastGoodCopyPath() const;
  // A value of the last good copy, or none (no copy, no such key).
  std::optional<int32_t> LastGoodValue(std::string_view key) const;
  // Replaces every value by the last good copy's, with a line saying why;
  // false (and nothing changed) when there is no readable copy.
  bool RestoreLastGoodCopy(std::string_view reason);

 private:
  // Transparent hashing: lookups by string_view allocate nothing.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct DbClose {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
  enum class OpenOutcome { Ok, Corrupt, Unavailable, ReadOnly };

  OpenOutcome OpenFile(std::string& error);
  OpenOutcome OpenReadOnly(std::string& error);
  OpenOutcome Inspect(std::string& error, bool& fresh);
  OpenOutcome Verify(std::string& error);
  OpenOutcome Configure(std::string& error, bool fresh);
  OpenOutcome Load(std::string& error);
  static int SingleInt(sqlite3* db, const char* sql, int64_t& out);
  bool Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
  // Writes the key's value in memory (or deletes it); false when refused.
  bool WriteKey(std::string_view key);
  void BeginMoment();
  void EndMoment();
  void RetryPending();
  // After `what` happened to the store as found: the last good copy, or
  // empty progress, with one line either way. True when the copy was used.
  bool RestoreAfter(const std::string& what);
  bool ReadLastGoodCopy(std::map<std::string, int32_t>& out, std::string& why) const;
  void ReplaceAll(const std::map<std::string, int32_t>& values);

  std::filesystem::path path_;
  std::unique_ptr<sqlite3, DbClose> db_;
  Statement set_;
  Statement delete_;
  Statement deleteAll_;
  std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> values_;
  std::set<std::string> pending_;
  int momentDepth_ = 0;
  bool inMoment_ = false;               // a transaction is open
  std::set<std::string> inMomentKeys_;  // written in it: pending again if it fails
  // The size of the file as Open found it; -1 when there was none.
  int64_t foundBytes_ = -1;
};

}  // namespace engine
