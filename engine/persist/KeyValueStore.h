#pragma once
// The player's progress: int32 values by key in an SQLite file in the data
// folder. Reads come from memory (the game reads a key every physics step);
// writes change the memory at once and go to the disk through a DiskWriter,
// in order, each one (or each moment) a synced transaction of its own, so a
// frame never waits for the disk. Flush waits for them; closing does too.
// A store that cannot be read is set aside, reported and replaced by the
// last good copy (kept with KeepLastGoodCopy, through SQLite's backup API)
// or an empty one: the game goes on. A write refused by a lock or a full
// disk is said, and written again with the next write or within
// DiskWriter::kRetrySeconds, whichever comes first.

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
#include <vector>

#include "engine/persist/DiskWriter.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "progress.sqlite";
  // Beside the store: the copy kept at the moments that matter.
  static constexpr std::string_view kLastGoodCopySuffix = ".last-good";
  // When set to a file path, every moment handed to the writer is first
  // appended there as one line of all values ("key=value ...", by key), by
  // the writer just before its commit: the kill test checks that a killed
  // store holds the values of one moment, never a mix.
  static constexpr const char* kMomentLogVariable = "VORN_MOMENT_LOG";

  // With a writer of its own.
  KeyValueStore();
  // Through `writer` (which outlives the store), in order with its other jobs.
  explicit KeyValueStore(DiskWriter& writer);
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
  // Returns before the disk is written.
  void SetInt(std::string_view key, int32_t value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Returns once every write made so far has been tried (and is on disk
  // unless a line said otherwise).
  void Flush() { writer_->Drain(); }

  // The writes of one moment (a win, a loss, going to the background) reach
  // the disk together or not at all: from the first Moment made to the end
  // of the last, they are handed to the writer as one transaction.
  class Moment {
   public:
    explicit Moment(KeyValueStore& store) : store_(store) { store_.BeginMoment(); }
    ~Moment() { store_.EndMoment(); }
    Moment(const Moment&) = delete;
    Moment& operator=(const Moment&) = delete;

   private:
    KeyValueStore& store_;
  };

  // Copies the store, as it is on disk once the writes made so far are, to
  // "<file>.last-good" (an error line when it cannot), on the writer. The
  // game keeps one after each level won. False when there is no file.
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
  // What the file must come to hold: a value, or no such key.
  struct Change {
    std::string key;
    std::optional<int32_t> value;
  };
  struct Batch {
    bool deleteAll = false;
    std::vector<Change> changes;
  };
  enum class OpenOutcome { Ok, Corrupt, Unavailable, ReadOnly };

  OpenOutcome OpenFile(std::string& error);
  OpenOutcome OpenReadOnly(std::string& error);
  OpenOutcome Inspect(std::string& error, bool& fresh);
  OpenOutcome Verify(std::string& error);
  OpenOutcome Configure(std::string& error, bool fresh);
  OpenOutcome Load(std::string& error);
  static int SingleInt(sqlite3* db, const char* sql, int64_t& out);
  static int Run(sqlite3_stmt* stmt);
  void BeginMoment();
  void EndMoment();
  void Record(Change change);
  // `moment`: the batch ends a moment (it is logged, when asked for).
  void Hand(Batch batch, bool moment = false);
  std::string DescribeValues() const;
  // On the writer: the batch joins what is unsaved, and all of it is tried.
  void Save(Batch batch);
  // On the writer: every unsaved change in one transaction; false when refused.
  bool Commit();
  void CloseOnWriter();
  void BackUp();
  std::string UnsavedNames() const;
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
  std::unique_ptr<DiskWriter> ownWriter_;
  DiskWriter* writer_;
  // Frame side: the moment being made.
  int momentDepth_ = 0;
  Batch moment_;
  // Writer side: changes not on disk yet (a refused write), and whether a
  // refusal was said already (one line per run of refusals).
  std::map<std::string, std::optional<int32_t>> unsaved_;
  bool unsavedDeleteAll_ = false;
  bool refusalSaid_ = false;
  // Frame side: jobs of this file were handed to the writer since it opened.
  bool handed_ = false;
  std::string momentLog_;  // from kMomentLogVariable; empty: none
  // The size of the file as Open found it; -1 when there was none.
  int64_t foundBytes_ = -1;
  // A rollback journal was beside it: a transaction was cut off.
  bool journalAtOpen_ = false;
};

}  // namespace engine
