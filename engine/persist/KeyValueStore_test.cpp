#include "engine/persist/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log/Log.h"
#include "engine/persist/TempFolder.h"

namespace engine {
namespace {

class KeyValueStoreTest : public ::testing::Test {
 public:  // the corruption cases below spoil the store through these
  void SetUp() override {
    Log::Clear();
    file = temp.Path() / KeyValueStore::kFileName;
  }

  void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void RunSql(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Another connection holding the write lock, as another process would.
  sqlite3* HoldWriteLock() {
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    return other;
  }
  std::vector<std::filesystem::path> AsideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  TempFolder temp;
  std::filesystem::path file;
};

TEST_F(KeyValueStoreTest, NewStoreIsEmptyAndGivesDefaults) {
  KeyValueStore store;
  EXPECT_TRUE(store.Open(temp.Path()));
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("Level"), 0);
  EXPECT_EQ(store.GetInt("Level", 7), 7);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(KeyValueStoreTest, WritesSurviveReopen) {
  // Keys are bound, never spliced into SQL.
  const std::string awkward = "it's'); DROP TABLE kv; --";
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(temp.Path()));
    store.SetInt("Level", 3);
    store.SetInt("Level", 4);
    store.SetInt("Min", INT32_MIN);
    store.SetInt("Max", INT32_MAX);
    store.SetInt(awkward, -5);
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
    store.DeleteKey("NeverThere");
    EXPECT_EQ(store.GetInt("Level"), 4);
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(temp.Path()));
  EXPECT_EQ(store.Count(), 4u);
  EXPECT_EQ(store.GetInt("Level"), 4);
  EXPECT_EQ(store.GetInt("Min"), INT32_MIN);
  EXPECT_EQ(store.GetInt("Max"), INT32_MAX);
  EXPECT_EQ(store.GetInt(awkward), -5);
  EXPECT_FALSE(store.HasKey("Gone"));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Level"));
  store.Flush();  // another connection sees only what is on disk
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(temp.Path()));
  EXPECT_EQ(reopened.Count(), 0u);
  EXPECT_TRUE(Log::Errors().empty());
}

// Once Flush returns the value is on disk: a process killed right after it,
// without closing the store, loses nothing.
TEST_F(KeyValueStoreTest, FlushedWriteSurvivesKilledProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore store;
    store.Open(temp.Path());
    store.SetInt("Level", 12);
    store.Flush();
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  KeyValueStore store;
  ASSERT_TRUE(store.Open(temp.Path()));
  EXPECT_EQ(store.GetInt("Level"), 12);
}

// A process killed inside a moment leaves the store as before it; ended,
// the moment's writes are all there: never some of one moment.
TEST_F(KeyValueStoreTest, AMomentReachesTheDiskWholeOrNotAtAll) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(temp.Path()));
    store.SetInt("Level", 2);
    store.SetInt("Money", 10);
  }
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KeyValueStore store;
      store.Open(temp.Path());
      {
        KeyValueStore::Moment moment(store);
        store.SetInt("Level", 3);
        store.SetInt("Money", 61);
        if (!ended) raise(SIGKILL);
      }
      store.Flush();
      raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    KeyValueStore store;
    ASSERT_TRUE(store.Open(temp.Path()));
    EXPECT_EQ(store.GetInt("Level"), ended ? 3 : 2);
    EXPECT_EQ(store.GetInt("Money"), ended ? 61 : 10);
  }
}

TEST_F(KeyValueStoreTest, UnreadableStoreIsSetAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(KeyValueStoreTest&)> spoil;
  };
  const Case cases[] = {
      {"garbage",
       [](KeyValueStoreTest& t) { t.WriteFile(t.file, "this is no database, just text"); }},
      {"one byte", [](KeyValueStoreTest& t) { t.WriteFile(t.file, "x"); }},
      {"another program's empty database",
       [](KeyValueStoreTest& t) { t.RunSql("PRAGMA user_version = 3"); }},
      {"another program's database",
       [](KeyValueStoreTest& t) { t.RunSql("CREATE TABLE scores(name TEXT, points REAL)"); }},
      {"our id, wrong table",
       [](KeyValueStoreTest& t) {
         t.RunSql("CREATE TABLE other(x); PRAGMA application_id = 1450136174;");
       }},
      {"values that are not int32",
       [](KeyValueStoreTest& t) {
         {
           KeyValueStore store;
           store.Open(t.temp.Path());
           store.SetInt("Level", 1);
         }
         t.RunSql("UPDATE kv SET value = 'text'");
       }},
      {"damaged pages",
       [](KeyValueStoreTest& t) {
         {
           KeyValueStore store;
           store.Open(t.temp.Path());
           for (int i = 0; i < 3000; ++i)
             store.SetInt("Land" + std::to_string(i), i);
         }
         std::string bytes = ReadFileText(t.file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 4096; i < size_t{3} * 4096; ++i)
           bytes[i] = static_cast<char>(i * 7);
         t.WriteFile(t.file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(temp.Path());
    std::filesystem::create_directory(temp.Path());
    c.spoil(*this);
    if (HasFatalFailure()) return;
    const std::string spoiled = ReadFileText(file);
    Log::Clear();

    KeyValueStore store;
    EXPECT_FALSE(store.Open(temp.Path()));
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(Log::Contains("renamed to"));
    std::vector<std::filesystem::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFileText(aside[0]) == spoiled) << "the set-aside file differs";
    EXPECT_EQ(store.Count(), 0u);

    store.SetInt("Level", 9);
    store.Flush();
    KeyValueStore reopened;
    EXPECT_TRUE(reopened.Open(temp.Path()));
    EXPECT_EQ(reopened.GetInt("Level"), 9);
  }
}

// Another process holding the write lock: the write is refused at once with
// a line (the writer's queue does not wait on it), and goes to disk with the
// next write that can.
TEST_F(KeyValueStoreTest, LockedStoreRefusesAtOnceAndWritesLater) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(temp.Path()));
  store.SetInt("Level", 1);
  sqlite3* other = HoldWriteLock();
  store.SetInt("Level", 5);
  store.Flush();
  EXPECT_TRUE(Log::Contains("cannot save 'Level'"));
  EXPECT_EQ(store.GetInt("Level"), 5);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  store.SetInt("Money", 7);
  store.Flush();
  {
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(temp.Path()));
    EXPECT_EQ(reopened.GetInt("Level"), 5);
    EXPECT_EQ(reopened.GetInt("Money"), 7);
  }

  // Refused until the end: closing waits for the lock a while rather than
  // lose the write with the process.
  other = HoldWriteLock();
  store.SetInt("Level", 6);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.Close();
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(temp.Path()));
  EXPECT_EQ(reopened.GetInt("Level"), 6);
}

// A write refused by another process's lock reaches the disk once the lock
// is gone, with no further write to carry it: the writer tries again by
// itself within a few seconds.
TEST_F(KeyValueStoreTest, RefusedWriteIsRetriedWithoutAnotherWrite) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(temp.Path()));
  store.SetInt("Level", 1);
  store.Flush();
  sqlite3* other = HoldWriteLock();
  store.SetInt("Level", 5);
  store.Flush();
  EXPECT_TRUE(Log::Contains("cannot save 'Level'"));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);

  auto stored = [&] {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(other, "SELECT value FROM kv WHERE key = 'Level'", -1, &stmt, nullptr);
    int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
  };
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(DiskWriter::kRetrySeconds * 3);
  while (stored() != 5 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(stored(), 5);
  sqlite3_close(other);
}

// A first save killed midway (pages already in the file, the rollback
// journal beside it) is undone by the journal: the store starts empty as a
// new one, with an info line, and is not set aside as damage.
TEST_F(KeyValueStoreTest, AFirstSaveCutOffMidwayStartsANewStore) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A one-page cache spills the transaction's pages into the file early.
    sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; CREATE TABLE kv(key TEXT, value INTEGER)",
                 nullptr, nullptr, nullptr);
    for (int i = 0; i < 2000; ++i) {
      const std::string insert = "INSERT INTO kv VALUES('key" + std::to_string(i) + "', 1)";
      sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
    }
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GT(std::filesystem::file_size(file), 0u);
  ASSERT_TRUE(std::filesystem::exists(file.string() + "-journal"));

  {
    KeyValueStore store;
    EXPECT_TRUE(store.Open(temp.Path()));
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
    EXPECT_TRUE(Log::Contains("was being made when the game last ended", LogLevel::Info));
    EXPECT_TRUE(AsideFiles().empty());
    store.SetInt("Level", 2);
  }
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(temp.Path()));
  EXPECT_EQ(reopened.GetInt("Level"), 2);
}

// The copy kept at a win stands in for a store found empty or unreadable,
// and says so; without one the store starts empty, saying that.
TEST_F(KeyValueStoreTest, LastGoodCopyReplacesALostStore) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(temp.Path()));
    store.SetInt("Level", 4);
    ASSERT_TRUE(store.KeepLastGoodCopy());
    store.SetInt("Level", 5);  // after the copy: lost with the store
  }
  for (const std::string& bytes : {std::string(), std::string(8192, 'Z')}) {
    SCOPED_TRACE(bytes.size());
    WriteFile(file, bytes);
    Log::Clear();
    KeyValueStore store;
    EXPECT_FALSE(store.Open(temp.Path()));
    EXPECT_EQ(store.GetInt("Level"), 4);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(Log::Contains("restored the last good copy")) << Log::Errors()[0];
  }
  std::filesystem::remove(file.string() + std::string(KeyValueStore::kLastGoodCopySuffix));
  WriteFile(file, "");
  Log::Clear();
  KeyValueStore store;
  EXPECT_FALSE(store.Open(temp.Path()));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_TRUE(Log::Contains("was an empty file (0 bytes), starting with empty progress"));
}

TEST_F(KeyValueStoreTest, StoreThatCannotBeOpenedWorksFromMemory) {
  // The store refuses anything but a regular file before SQLite is called, and treats it as
  // unavailable, not corrupt.
  std::filesystem::create_directory(file);  // a folder where the file should be
  KeyValueStore store;
  EXPECT_FALSE(store.Open(temp.Path()));
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(Log::Contains("kept in memory only"));
  EXPECT_TRUE(AsideFiles().empty());  // nothing was corrupt; nothing moved

  store.SetInt("Level", 2);
  EXPECT_EQ(store.GetInt("Level"), 2);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Level"));
}

}  // namespace
}  // namespace engine
