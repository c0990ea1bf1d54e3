#include "engine/persist/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Marks the file as ours, so that another database dropped in its place is
// reported instead of being written into. ("VoRn")
constexpr int32_t kApplicationId = 0x566f526e;
// How long closing waits for a lock another process holds.
constexpr int kCloseWaitMs = 2000;

std::string CreateSchemaSql() {
  return "BEGIN;"
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
         "PRAGMA application_id = " +
         std::to_string(kApplicationId) + ";COMMIT;";
}

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// SQLite's own words ("disk I/O error", "unable to open database file") do
// not say what went wrong; the system error behind them does.
std::string Message(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (text.empty()) text = sqlite3_errstr(rc);
  int cause = db ? sqlite3_system_errno(db) : 0;
  if (cause != 0) text += std::string(" (") + std::strerror(cause) + ")";
  return text;
}

std::filesystem::path AsideName(const std::filesystem::path& path) {
  std::string base = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec) && n < 1000; ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// What is not a regular file where the store or its journals belong (a FIFO
// would block the first read for ever, a folder cannot be opened); empty when
// all is well. Such a thing is not ours to move, so the store then works
// from memory.
std::string NonRegularFile(const std::filesystem::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::path file = path.string() + suffix;
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
      continue;
    }
    std::string why = file.string();
    why.insert(0, 1, '\'');
    why += "' is not a regular file";
    return why;
  }
  return {};
}

// Why the store file cannot be written ("Permission denied", "Read-only file
// system"), or empty when it can.
std::string WriteBlocker(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code ec;
  bool exists = std::filesystem::exists(path, ec);
  if ((exists && ::access(path.c_str(), W_OK) != 0) || ::access(folder.c_str(), W_OK) != 0) {
    return std::strerror(errno);
  }
  return {};
}

// A file path as the path of an SQLite URI: the characters that URIs give a
// meaning are escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int KeyValueStore::SingleInt(sqlite3* db, const char* sql, int64_t& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement stmt(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = sqlite3_column_int64(raw, 0);
  return SQLITE_OK;
}

void KeyValueStore::DbClose::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void KeyValueStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

namespace {
std::string MomentLogPath() {
  const char* path = std::getenv(KeyValueStore::kMomentLogVariable);
  return path ? path : "";
}

void AppendLine(const std::string& path, const std::string& line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
}
}  // namespace

KeyValueStore::KeyValueStore()
    : ownWriter_(std::make_unique<DiskWriter>()),
      writer_(ownWriter_.get()),
      momentLog_(MomentLogPath()) {}
KeyValueStore::KeyValueStore(DiskWriter& writer) : writer_(&writer), momentLog_(MomentLogPath()) {}
KeyValueStore::~KeyValueStore() {
  Close();
}

void KeyValueStore::Close() {
  if (handed_) {
    // Everything handed over is written (or said) before the file closes;
    // the connection is the writer's until then.
    handed_ = false;
    writer_->Post([this] { CloseOnWriter(); });
    writer_->Drain();
    return;
  }
  set_.reset();
  delete_.reset();
  deleteAll_.reset();
  db_.reset();
}

void KeyValueStore::CloseOnWriter() {
  writer_->SetIdleJob({});
  if (db_ && (!unsaved_.empty() || unsavedDeleteAll_)) {
    // Quitting is no frame: writes a lock refused may wait for it now,
    // a while, rather than be lost with the process.
    sqlite3_busy_timeout(db_.get(), kCloseWaitMs);
    if (!Commit()) {
      writer_->Report(LogLevel::Error, "progress store: " + std::to_string(unsaved_.size()) +
                                           " value(s) could not be saved in '" + path_.string() +
                                           "' before closing");
    }
  }
  unsaved_.clear();
  unsavedDeleteAll_ = false;
  refusalSaid_ = false;
  writer_->SetIdleJob({});
  set_.reset();
  delete_.reset();
  deleteAll_.reset();
  db_.reset();
}

bool KeyValueStore::Open(const std::filesystem::path& folder) {
  Close();
  values_.clear();
  path_ = folder / kFileName;
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(path_, sizeError);
  foundBytes_ = sizeError ? -1 : static_cast<int64_t>(size);
  std::error_code journalError;
  journalAtOpen_ =
      std::filesystem::file_size(path_.string() + "-journal", journalError) > 0 && !journalError;

  std::string error;
  OpenOutcome outcome = OpenFile(error);
  if (outcome == OpenOutcome::Ok) {
    if (foundBytes_ != 0) return true;
    std::error_code ec;
    if (journalAtOpen_ && !std::filesystem::exists(LastGoodCopyPath(), ec)) {
      // Its journal undid a first save cut off midway: there never was
      // progress in it to lose.
      Log::Info("progress store: '" + path_.string() +
                "' was being made when the game last ended and is empty again; starting with "
                "empty progress");
      return true;
    }
    RestoreAfter("was an empty file (0 bytes)");
    return false;
  }
  if (outcome == OpenOutcome::Unavailable && NonRegularFile(path_).empty()) {
    // A store that cannot be written (a read-only folder, a full disk, a
    // lock another process holds) can often still be read: the progress in
    // it is played rather than level 1 from memory.
    std::string cause = WriteBlocker(path_);
    if (cause.empty()) cause = error;
    Close();
    values_.clear();
    std::string readError;
    if (OpenReadOnly(readError) == OpenOutcome::Ok) {
      outcome = OpenOutcome::ReadOnly;
      error = cause;
    }
  }
  if (outcome == OpenOutcome::ReadOnly) {
    // Said now rather than at every save: the progress read stays in play.
    Close();
    Log::Error("progress store: '" + path_.string() + "' is read-only" +
               (error.empty() ? "" : " (" + error + ")") +
               "; the progress in it is used, but nothing new will be saved");
    return false;
  }
  Close();
  values_.clear();
  if (outcome == OpenOutcome::Unavailable) {
    Log::Error("progress store: cannot open '" + path_.string() + "': " + error +
               "; progress is kept in memory only");
    return false;
  }

  // Never overwrite a store we could not read: it may still be rescued by hand.
  std::filesystem::path aside = AsideName(path_);
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    Log::Error("progress store: '" + path_.string() + "' is unreadable (" + error +
               ") and cannot be renamed aside (" + ec.message() +
               "); progress is kept in memory only");
    return false;
  }
  // The journal of a bad file must not be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path side = path_.string() + suffix;
    if (std::filesystem::exists(side, ec)) {
      std::filesystem::rename(side, aside.string() + suffix, ec);
      if (ec) std::filesystem::remove(side, ec);
    }
  }
  std::string retryError;
  foundBytes_ = -1;
  journalAtOpen_ = false;
  if (OpenFile(retryError) != OpenOutcome::Ok) {
    Close();
    values_.clear();
    Log::Error("progress store: '" + path_.string() + "' is unreadable (" + error +
               "), renamed to '" + aside.string() + "', and a new store cannot be made (" +
               retryError + "); progress is kept in memory only");
    return false;
  }
  RestoreAfter("is unreadable (" + error + "); renamed to '" + aside.string() + "'");
  return false;
}

std::filesystem::path KeyValueStore::LastGoodCopyPath() const {
  return path_.string() + std::string(kLastGoodCopySuffix);
}

bool KeyValueStore::RestoreAfter(const std::string& what) {
  const std::string start = "progress store: '" + path_.string() + "' " + what;
  std::map<std::string, int32_t> copy;
  std::string why;
  if (!ReadLastGoodCopy(copy, why)) {
    Log::Error(start + ", starting with empty progress" + (why.empty() ? "" : " (" + why + ")"));
    return false;
  }
  ReplaceAll(copy);
  Log::Error(start + "; restored the last good copy '" + LastGoodCopyPath().string() + "' (" +
             std::to_string(copy.size()) + " values)");
  return true;
}

bool KeyValueStore::ReadLastGoodCopy(std::map<std::string, int32_t>& out, std::string& why) const {
  // The copy is made on the writer: one still queued is waited for.
  writer_->Drain();
  std::error_code ec;
  const std::filesystem::path copyPath = LastGoodCopyPath();
  if (!std::filesystem::is_regular_file(copyPath, ec)) return false;
  KeyValueStore copy;
  copy.path_ = copyPath;
  copy.foundBytes_ = static_cast<int64_t>(std::filesystem::file_size(copyPath, ec));
  std::string error;
  if (copy.OpenReadOnly(error) != OpenOutcome::Ok) {
    why = "the last good copy is unreadable too: " + error;
    return false;
  }
  out.clear();
  for (const auto& [key, value] : copy.values_)
    out.emplace(key, value);
  return true;
}

bool KeyValueStore::RestoreLastGoodCopy(std::string_view reason) {
  std::map<std::string, int32_t> copy;
  std::string why;
  if (!ReadLastGoodCopy(copy, why)) return false;
  ReplaceAll(copy);
  Log::Error("progress store: " + std::string(reason) + "; restored the last good copy '" +
             LastGoodCopyPath().string() + "' (" + std::to_string(copy.size()) + " values)");
  return true;
}

std::optional<int32_t> KeyValueStore::LastGoodValue(std::string_view key) const {
  std::map<std::string, int32_t> copy;
  std::string why;
  if (!ReadLastGoodCopy(copy, why)) return std::nullopt;
  auto it = copy.find(std::string(key));
  if (it == copy.end()) return std::nullopt;
  return it->second;
}

void KeyValueStore::ReplaceAll(const std::map<std::string, int32_t>& values) {
  // One moment: the store holds the old values or all of the copy's.
  Moment moment(*this);
  DeleteAll();
  for (const auto& [key, value] : values)
    SetInt(key, value);
}

bool KeyValueStore::KeepLastGoodCopy() {
  if (!db_) return false;
  handed_ = true;
  writer_->Post([this] { BackUp(); });
  return true;
}

void KeyValueStore::BackUp() {
  if (!db_) return;
  const std::filesystem::path copyPath = LastGoodCopyPath();
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(copyPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, DbClose> copy(raw);
  if (rc == SQLITE_OK) {
    // The copy's own journal makes the copy whole or leaves the old one.
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db_.get(), "main");
    if (!backup) {
      rc = sqlite3_errcode(raw);
    } else {
      rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
  }
  if (rc == SQLITE_OK) return;
  writer_->Report(LogLevel::Error, "progress store: cannot keep the last good copy '" +
                                       copyPath.string() + "': " + Message(raw, rc));
}

KeyValueStore::OpenOutcome KeyValueStore::OpenFile(std::string& error) {
  error = NonRegularFile(path_);
  if (!error.empty()) return OpenOutcome::Unavailable;
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // sqlite hands out a handle even on failure; it must be closed
  if (rc != SQLITE_OK) {
    error = Message(raw, rc);
    return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unavailable;
  }
  // No waiting on a lock another process holds: the writer's queue would
  // wait with it. A locked write fails with a line and is written again
  // with the next one, or when the writer next wakes.
  sqlite3_busy_timeout(raw, 0);
  // Everything is checked and read before anything is written, so that a file
  // that turns out bad is set aside exactly as it was found.
  bool fresh = false;
  OpenOutcome outcome = Inspect(error, fresh);
  if (outcome == OpenOutcome::Ok && !fresh) outcome = Load(error);
  if (outcome != OpenOutcome::Ok) return outcome;
  if (sqlite3_db_readonly(raw, "main") == 1) {
    error = WriteBlocker(path_);
    return OpenOutcome::ReadOnly;
  }
  return Configure(error, fresh);
}

KeyValueStore::OpenOutcome KeyValueStore::OpenReadOnly(std::string& error) {
  // Immutable: no journal, no locks, nothing created beside the file.
  std::string uri = "file:" + UriPath(path_.string()) + "?mode=ro&immutable=1";
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    error = Message(raw, rc);
    return OpenOutcome::Unavailable;
  }
  bool fresh = false;
  OpenOutcome outcome = Inspect(error, fresh);
  if (outcome == OpenOutcome::Ok && !fresh) outcome = Load(error);
  return outcome;
}

KeyValueStore::OpenOutcome KeyValueStore::Inspect(std::string& error, bool& fresh) {
  sqlite3* db = db_.get();
  auto fail = [&](int rc) {
    error = Message(db, rc);
    return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unavailable;
  };

  // Reading the header is what finds a file that is not a database at all.
  int64_t objects = 0;
  int64_t appId = 0;
  if (int rc = SingleInt(db, "SELECT count(*) FROM sqlite_master", objects); rc != SQLITE_OK) {
    return fail(rc);
  }
  if (journalAtOpen_) {
    // That read rolled a journal left by a cut-off transaction back: the
    // file is now as it was before it (empty, for a first save).
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path_, ec);
    foundBytes_ = ec ? -1 : static_cast<int64_t>(size);
  }
  if (int rc = SingleInt(db, "PRAGMA application_id", appId); rc != SQLITE_OK) return fail(rc);
  fresh = objects == 0 && appId == 0;
  // The schema is made in the first transaction, so a store of ours is
  // either no bytes at all or holds it: a file with bytes and no tables
  // (one byte, another program's empty database) was never a store.
  if (fresh && foundBytes_ > 0) {
    error = "a file of " + std::to_string(foundBytes_) + " byte(s) with no progress store in it";
    return OpenOutcome::Corrupt;
  }
  if (!fresh && appId != kApplicationId) {
    error = "not a progress store (application id " + std::to_string(appId) + ")";
    return OpenOutcome::Corrupt;
  }
  return fresh ? OpenOutcome::Ok : Verify(error);
}

KeyValueStore::OpenOutcome KeyValueStore::Verify(std::string& error) {
  sqlite3* db = db_.get();
  // SQLite writes whole pages only; a file cut short inside its last page
  // still passes the integrity check, with the cut bytes read as zeros (a
  // stored 2 comes back as 0), so the size is checked first.
  int64_t pageSize = 0;
  if (int rc = SingleInt(db, "PRAGMA page_size", pageSize); rc != SQLITE_OK) {
    error = Message(db, rc);
    return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unavailable;
  }
  std::error_code sizeError;
  uintmax_t size = std::filesystem::file_size(path_, sizeError);
  if (!sizeError && pageSize > 0 && size % static_cast<uintmax_t>(pageSize) != 0) {
    error = "the file is " + std::to_string(size) + " bytes, not a whole number of " +
            std::to_string(pageSize) + "-byte pages: it was cut short or added to";
    return OpenOutcome::Corrupt;
  }
  // The full check, not the quick one: it also compares every index with its
  // table. It costs 8 us on the game's store of seven keys and 0.6 ms on one
  // of 10,000 (bench/persist_bench.cpp, BM_IntegrityCheck), once per run.
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw, nullptr);
  Statement check(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(raw);
  if (rc != SQLITE_ROW) {
    error = Message(db, rc);
    return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unavailable;
  }
  const unsigned char* verdict = sqlite3_column_text(raw, 0);
  if (verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok") {
    return OpenOutcome::Ok;
  }
  std::string detail = verdict ? reinterpret_cast<const char*>(verdict) : "no result";
  for (char& c : detail)
    c = c == '\n' ? ' ' : c;  // one error line
  error = "integrity check failed: " + detail.substr(0, 160);
  return OpenOutcome::Corrupt;
}

KeyValueStore::OpenOutcome KeyValueStore::Configure(std::string& error, bool fresh) {
  sqlite3* db = db_.get();
  auto fail = [&](int rc) {
    error = Message(db, rc);
    return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unavailable;
  };
  // WAL with synchronous=FULL: a commit is appended to the log and fsynced
  // before the writer's job ends, so it survives a crash of the process and
  // a loss of power too; one fsync per write instead of the three a rollback
  // journal needs. Writes are rare (a level won, a land unlocked), reads
  // never touch the file.
  // The schema first: until it is committed the file has no bytes, so a
  // file with bytes and no schema is never one of ours.
  if (fresh) {
    int rc = sqlite3_exec(db, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(rc);
    }
  }
  for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
    int rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  auto prepare = [&](const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
  };
  int rc = prepare(
      "INSERT INTO kv(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      set_);
  if (rc == SQLITE_OK) rc = prepare("DELETE FROM kv WHERE key = ?1", delete_);
  if (rc == SQLITE_OK) rc = prepare("DELETE FROM kv", deleteAll_);
  if (rc != SQLITE_OK) return fail(rc);
  return OpenOutcome::Ok;
}

KeyValueStore::OpenOutcome KeyValueStore::Load(std::string& error) {
  sqlite3* db = db_.get();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &raw, nullptr);
  Statement select(raw);
  if (rc != SQLITE_OK) {
    // A missing table or column is a wrong schema; a locked file is not.
    error = "wrong schema: " + Message(db, rc);
    return IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenOutcome::Corrupt
                                                           : OpenOutcome::Unavailable;
  }
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (sqlite3_column_type(raw, 0) != SQLITE_TEXT ||
        sqlite3_column_type(raw, 1) != SQLITE_INTEGER) {
      error = "wrong schema: a row is not text and integer";
      return OpenOutcome::Corrupt;
    }
    int64_t value = sqlite3_column_int64(raw, 1);
    if (value < INT32_MIN || value > INT32_MAX) {
      error = "wrong schema: value " + std::to_string(value) + " is not an int32";
      return OpenOutcome::Corrupt;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    int size = sqlite3_column_bytes(raw, 0);
    values_.insert_or_assign(std::string(text, static_cast<size_t>(size)),
                             static_cast<int32_t>(value));
  }
  if (rc != SQLITE_DONE) {
    error = Message(db, rc);
    return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unavailable;
  }
  return OpenOutcome::Ok;
}

int KeyValueStore::Run(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (key.size() > INT_MAX) return;
  Record(Change{std::string(key), value});
}

void KeyValueStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (key.size() > INT_MAX) return;
  Record(Change{std::string(key), std::nullopt});
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  if (momentDepth_ > 0) {
    moment_ = Batch{true, {}};
    return;
  }
  Hand(Batch{true, {}});
}

void KeyValueStore::Record(Change change) {
  if (momentDepth_ > 0) {
    moment_.changes.push_back(std::move(change));
    return;
  }
  Batch batch;
  batch.changes.push_back(std::move(change));
  Hand(std::move(batch));
}

void KeyValueStore::BeginMoment() {
  ++momentDepth_;
}

void KeyValueStore::EndMoment() {
  if (momentDepth_ == 0 || --momentDepth_ > 0) return;
  Batch batch = std::move(moment_);
  moment_ = Batch{};
  if (batch.deleteAll || !batch.changes.empty()) Hand(std::move(batch), true);
}

void KeyValueStore::Hand(Batch batch, bool moment) {
  if (!db_) return;  // memory only
  handed_ = true;
  std::string logLine = moment && !momentLog_.empty() ? DescribeValues() : "";
  writer_->Post([this, batch = std::move(batch), logLine = std::move(logLine)]() mutable {
    if (!logLine.empty()) AppendLine(momentLog_, logLine);
    Save(std::move(batch));
  });
}

std::string KeyValueStore::DescribeValues() const {
  const std::map<std::string_view, int32_t> sorted(values_.begin(), values_.end());
  std::string line;
  for (const auto& [key, value] : sorted) {
    if (!line.empty()) line += ' ';
    line += std::string(key) + "=" + std::to_string(value);
  }
  return line.empty() ? "(none)" : line;
}

void KeyValueStore::Save(Batch batch) {
  if (batch.deleteAll) {
    unsaved_.clear();
    unsavedDeleteAll_ = true;
  }
  for (Change& change : batch.changes)
    unsaved_.insert_or_assign(std::move(change.key), change.value);
  Commit();
}

std::string KeyValueStore::UnsavedNames() const {
  std::string names = unsavedDeleteAll_ ? "the deletion of all progress" : "";
  constexpr size_t kNamed = 3;
  size_t named = 0;
  for (const auto& entry : unsaved_) {
    if (named == kNamed) {
      names += " and " + std::to_string(unsaved_.size() - kNamed) + " more";
      break;
    }
    if (!names.empty()) names += ", ";
    names += "'" + entry.first + "'";
    ++named;
  }
  return names;
}

bool KeyValueStore::Commit() {
  if (!db_ || (unsaved_.empty() && !unsavedDeleteAll_)) return true;
  sqlite3* db = db_.get();
  // Everything not on disk yet, in one synced transaction: the file goes
  // from one state the game was in to a later one, never to a mix.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && unsavedDeleteAll_) rc = Run(deleteAll_.get());
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* stmt = it->second ? set_.get() : delete_.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it->second) sqlite3_bind_int(stmt, 2, *it->second);
    rc = Run(stmt);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    refusalSaid_ = false;
    writer_->SetIdleJob({});
    return true;
  }
  const std::string why = Message(db, rc);
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (!refusalSaid_) {
    // Once per run of refusals: a lock held for minutes is one line.
    refusalSaid_ = true;
    writer_->Report(LogLevel::Error, "progress store: cannot save " + UnsavedNames() + " in '" +
                                         path_.string() + "': " + why +
                                         "; written again with the next save");
  }
  writer_->SetIdleJob([this] { Commit(); });
  return false;
}

}  // namespace engine
