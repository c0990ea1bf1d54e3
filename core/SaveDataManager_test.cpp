#include "core/SaveDataManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "core/CoreTestWorld.h"
#include "engine/analytics/Analytics.h"
#include "engine/log/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/ObjectGraphWriter.h"
#include "engine/persist/Persistence.h"
#include "engine/testing/ChildRun.h"

namespace vorn {
namespace {

using engine::Log;
using engine::Vec3;

struct Plot : engine::Component {
  ENGINE_COMPONENT(Plot)
};

struct SaveDataTest : ::testing::Test {
  testing::CoreTestWorld world;

  SaveDataManager& NewManager() {
    return world.rt().CreateObject("Save").AddComponent<SaveDataManager>();
  }
  Plot& PlotAt(Vec3 p) {
    engine::Object& o = world.rt().CreateObject("Plot");
    o.GetTransform().SetLocalPosition(p);
    return o.AddComponent<Plot>();
  }
  std::filesystem::path LandFile() { return world.folder.Path() / "CurrentLevel.dat"; }
  // The saves made so far on disk: they are written off the frame.
  void Flush() { engine::Persistence::Of(world.rt()).Writer().Drain(); }
  // The land file of `save` as if written at `level`.
  static void WriteLandOfLevel(int level, SaveDataManager& save) {
    const int current = save.CurrentLevel();
    save.SetCurrentLevel(level);
    save.SaveLandData();
    save.SetCurrentLevel(current);
  }
};

TEST(LandIdTest, RoundsHalvesToEvenAndShiftsByTheLowFiveBitsOfZPlus15) {
  struct Case {
    float x, z;
    int32_t id;
  };
  // The first rows are worked out by hand. For x = 0, z = 0, 0x3FFFFFFF << 15 wraps to -32768. For
  // x = -1, z = 16 the shift is 31 and the sum 0x3FFFFFFE is even, so nothing is left but 0. z =
  // 17, -15 and 49 all give a shift of 0. The later rows compare a fractional position with the
  // whole one it must round to.
  const Case cases[] = {
      {0, 0, -(1 << 15)},
      {10, 0, 9 * (1 << 15)},
      {5, 1, 4 * (1 << 16)},
      {-1, 16, 0},
      {0, 17, 1073741823},
      {0, -15, 1073741823},
      {0, 49, 1073741823},
      {2.5f, 0, SaveDataManager::LandIdByPosition({2, 0, 0})},
      {3.5f, 0, SaveDataManager::LandIdByPosition({4, 0, 0})},
      {-2.5f, 0, SaveDataManager::LandIdByPosition({-2, 0, 0})},
      {0.4f, 0.6f, SaveDataManager::LandIdByPosition({0, 0, 1})},
  };
  // The height of 123 must make no difference: the rows expressed through LandIdByPosition use a
  // height of 0.
  for (const Case& c : cases) {
    EXPECT_EQ(SaveDataManager::LandIdByPosition({c.x, 123.0f, c.z}), c.id) << c.x << "," << c.z;
  }
  // Without this the 2.5 row would prove little: it shows that rounding to 2 and rounding to 3
  // give different ids (32768 and 65536).
  EXPECT_NE(SaveDataManager::LandIdByPosition({2, 0, 0}),
            SaveDataManager::LandIdByPosition({3, 0, 0}));
}

TEST_F(SaveDataTest, PropertiesReadTheStoreWithTheirDefaults) {
  SaveDataManager& save = NewManager();
  EXPECT_EQ(save.CurrentLevel(), 1);
  EXPECT_EQ(save.CurrentMoney(), 0);
  EXPECT_EQ(save.CurrentRock(), 0);
  EXPECT_EQ(save.CurrentWood(), 0);
  EXPECT_EQ(save.CurrentPlayerXP(), 0);
  EXPECT_EQ(save.GunResourceMultiplier(), 1);
  // The backpack default follows the settings until the key is written.
  EXPECT_EQ(save.MaxNumberOfBlocksInBackpack(), 10);
  world.settings->startingNumberOfBlocksInBackpack = 14;
  EXPECT_EQ(save.MaxNumberOfBlocksInBackpack(), 14);
  save.SetMaxNumberOfBlocksInBackpack(20);
  // Changed once more after the key is written: the stored 20 must now win over the settings.
  world.settings->startingNumberOfBlocksInBackpack = 3;
  EXPECT_EQ(save.MaxNumberOfBlocksInBackpack(), 20);

  save.SetCurrentLevel(4);
  save.SetCurrentMoney(55);
  // Read from the store itself, to show that the setters write through at once.
  EXPECT_EQ(world.Store().GetInt("CurrentLevel"), 4);
  EXPECT_EQ(world.Store().GetInt("CurrentMoney"), 55);
  EXPECT_EQ(world.Store().GetInt("MaxNumberOfBlocksInBackpack"), 20);
}

TEST_F(SaveDataTest, PlotsSharingAnIdUnlockTogetherAndUnlockingTwiceChangesNothing) {
  SaveDataManager& save = NewManager();
  // z + 15 is 32, 0 and 64 for the first three plots, each a shift of 0, so they share the id
  // 0x3FFFFFFF. The fourth has the same shift but x = 1, which makes its id one higher.
  Plot& a = PlotAt({0, 0, 17});
  Plot& b = PlotAt({0, 0, -15});
  Plot& c = PlotAt({0, 0, 49});
  Plot& d = PlotAt({1, 0, 17});
  save.UnlockLand(a);
  save.UnlockLand(a);
  EXPECT_EQ(save.UnlockedLand(), std::vector<int32_t>{1073741823});
  EXPECT_TRUE(save.GetUnlockableLandState(b));
  EXPECT_TRUE(save.GetUnlockableLandState(c));
  EXPECT_FALSE(save.GetUnlockableLandState(d));
  EXPECT_FALSE(std::filesystem::exists(LandFile()));  // unlocking writes nothing
}

TEST_F(SaveDataTest, LandDataRoundTripsForTheSameLevelOnly) {
  SaveDataManager& save = NewManager();
  save.SetCurrentLevel(3);
  save.UnlockLand(PlotAt({10, 0, 0}));
  save.UnlockLand(PlotAt({5, 0, 1}));
  save.SaveLandData();
  Flush();

  // The file is a stream of the published format holding the land record.
  auto bytes = engine::AtomicFile::ReadFile(LandFile());
  ASSERT_TRUE(bytes.Ok());
  auto root = engine::ObjectGraphReader::ReadRoot(*bytes);
  ASSERT_TRUE(root.Ok()) << root.Error();
  EXPECT_EQ(root->className, "vorn.SaveDataManager+LandData");
  ASSERT_EQ(root->members.size(), 2u);
  EXPECT_EQ(root->members[0].name, "Level");
  EXPECT_EQ(root->members[1].name, "UnlockedLand");
  EXPECT_EQ(*root->Get<int32_t>("Level"), 3);
  EXPECT_EQ(*root->GetArray<int32_t>("UnlockedLand"), (std::vector<int32_t>{9 << 15, 4 << 16}));

  SaveDataManager& again = NewManager();  // loads on creation
  EXPECT_EQ(again.UnlockedLand(), (std::vector<int32_t>{9 << 15, 4 << 16}));

  EXPECT_TRUE(Log::Errors().empty());

  // Another level's land unlocks nothing, and says so.
  save.SetCurrentLevel(4);
  SaveDataManager& otherLevel = NewManager();
  EXPECT_TRUE(otherLevel.UnlockedLand().empty());
  EXPECT_TRUE(std::filesystem::exists(LandFile()));  // left for the next save
  EXPECT_EQ(Log::Errors(), std::vector<std::string>{"Land data '" + LandFile().string() +
                                                    "' is of level 3 and the progress store of "
                                                    "level 4; no land of level 4 is unlocked"});
}

// A win stores the next level and then rewrites the land file: a land file
// one level behind is that win ended in between. Inside a cycle its plots
// carry on, with a warning; at a cycle start they do not, with a warning too.
TEST_F(SaveDataTest, LandOneLevelBehindTheStoreIsKeptInsideACycle) {
  world.settings->levels.fixedLevels.resize(5);
  SaveDataManager& save = NewManager();
  save.SetCurrentLevel(2);
  save.UnlockLand(PlotAt({10, 0, 0}));
  save.SaveLandData();
  for (const auto& [storeLevel, kept] : {std::pair{3, true}, std::pair{6, false}}) {
    SCOPED_TRACE(storeLevel);
    WriteLandOfLevel(storeLevel - 1, save);
    save.SetCurrentLevel(storeLevel);
    Log::Clear();
    SaveDataManager& again = NewManager();
    EXPECT_EQ(again.UnlockedLand().size(), kept ? 1u : 0u);
    EXPECT_EQ(Log::Contains("ended before the land was saved; its plots are kept",
                            engine::LogLevel::Warning),
              kept);
    EXPECT_EQ(Log::Contains("ended before the land was saved; a new cycle starts without them",
                            engine::LogLevel::Warning),
              !kept);
    // An interrupted win is not damage: no error line either way.
    EXPECT_TRUE(Log::Errors().empty());
  }
}

TEST_F(SaveDataTest, UnreadableFileOrOneWithoutALandRecordIsOneErrorAndNoLand) {
  const std::vector<std::string> contents = {
      std::string("not a stream at all"),
      std::string(),
  };
  // The inner block closes the stream, so the content is on disk before the new manager reads it.
  for (const std::string& content : contents) {
    { std::ofstream(LandFile(), std::ios::binary) << content; }
    Log::Clear();
    SaveDataManager& save = NewManager();
    EXPECT_TRUE(save.UnlockedLand().empty());
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(LandFile()));
  }
  // A valid stream whose root is some other record.
  engine::ClassRecord other;
  // This stream parses, so the fault has to be found in the record: the class name is wrong and
  // there is no "UnlockedLand", although "Level" is present and matches.
  other.className = "vorn.Something";
  other.Add("Level", int32_t{1});
  auto bytes = engine::ObjectGraphWriter::Write(other);
  ASSERT_TRUE(bytes.Ok());
  ASSERT_TRUE(engine::AtomicFile::WriteAtomically(LandFile(), *bytes).Ok());
  Log::Clear();
  SaveDataManager& save = NewManager();
  EXPECT_TRUE(save.UnlockedLand().empty());
  EXPECT_EQ(Log::Errors().size(), 1u);
  EXPECT_TRUE(Log::Contains("holds no land record"));
  // The next save replaces it.
  save.UnlockLand(PlotAt({0, 0, 0}));
  save.SaveLandData();
  // Position 0, 0 gives -(1 << 15); reading it back through a fresh manager shows that the bad
  // file was replaced by a good one.
  EXPECT_EQ(NewManager().UnlockedLand(), std::vector<int32_t>{-(1 << 15)});
}

TEST_F(SaveDataTest, WipeSaveDataZeroesResourcesAndWritesAnEmptyFileOfTheCurrentLevel) {
  SaveDataManager& save = NewManager();
  save.SetCurrentLevel(6);
  save.SetCurrentPlayerXP(300);
  save.SetCurrentMoney(10);
  save.SetCurrentRock(11);
  save.SetCurrentWood(12);
  save.SetGunResourceMultiplier(3);
  save.UnlockLand(PlotAt({1, 0, 1}));
  save.SaveLandData();
  save.WipeSaveData();
  EXPECT_EQ(save.CurrentMoney(), 0);
  EXPECT_EQ(save.CurrentRock(), 0);
  EXPECT_EQ(save.CurrentWood(), 0);
  EXPECT_EQ(save.CurrentLevel(), 6);
  EXPECT_EQ(save.CurrentPlayerXP(), 300);
  EXPECT_EQ(save.GunResourceMultiplier(), 3);
  EXPECT_TRUE(save.UnlockedLand().empty());
  Flush();
  auto root = engine::ObjectGraphReader::ReadRoot(*engine::AtomicFile::ReadFile(LandFile()));
  ASSERT_TRUE(root.Ok());
  EXPECT_EQ(*root->Get<int32_t>("Level"), 6);
  EXPECT_TRUE(root->GetArray<int32_t>("UnlockedLand")->empty());
}

// --- the data folder under hostile but fair hands ------------------------------

namespace fs = std::filesystem;

// What one run of the game made of a data folder: its log lines, the seven
// values and the unlocked land it read.
struct Played {
  std::vector<std::string> errors;
  // Kept apart from the errors because only errors are checked for repeats, while the expected
  // line may be of either kind.
  std::vector<std::string> infos;
  std::map<std::string, int> values;
  std::vector<int32_t> land;
  std::string failure;  // the run itself went wrong: hung, crashed, or "skip"
};

const char* const kSevenKeys[] = {"CurrentLevel",
                                  "CurrentMoney",
                                  "CurrentRock",
                                  "CurrentWood",
                                  "CurrentPlayerXP",
                                  "GunResourceMultiplier",
                                  "MaxNumberOfBlocksInBackpack"};

// Goes through the accessors, so a key absent from the store appears with its default.
std::map<std::string, int> ReadSeven(const SaveDataManager& save) {
  return {{"CurrentLevel", save.CurrentLevel()},
          {"CurrentMoney", save.CurrentMoney()},
          {"CurrentRock", save.CurrentRock()},
          {"CurrentWood", save.CurrentWood()},
          {"CurrentPlayerXP", save.CurrentPlayerXP()},
          {"GunResourceMultiplier", save.GunResourceMultiplier()},
          {"MaxNumberOfBlocksInBackpack", save.MaxNumberOfBlocksInBackpack()}};
}

// One way to spoil a saved game and what must come of it. `spoil` runs in the parent on the closed
// folder, the other two hooks in the child; a null hook is skipped.
struct FolderCase {
  const char* name;
  std::function<void(const fs::path& folder)> spoil;  // before the game starts
  std::function<bool()> asPlayer;      // in the game's process, before it starts; false: cannot
  std::function<void()> duringPlay;    // after the saved data is read
  const char* line;                    // must be among the lines the run wrote
  // Laid over the saved values, so a row names just the keys that come out different, and an empty
  // map means that all seven survive.
  std::map<std::string, int> changed;  // the values that differ from what was saved
  // False means that the land is not checked, not that it must be missing; the same holds for
  // landFileKept.
  bool landLoaded;                     // the land loaded as saved
  bool landFileKept;                   // the land file byte for byte as it was after the run's save
};

// The game started on `folder` in a child process, so that a hang or a crash
// fails one row and process-wide limits stay in it: it reads the saved data,
// records an analytics event and saves the same values again.
Played PlayOn(const fs::path& folder, const FolderCase& c) {
  engine::testing::ChildRun run = engine::testing::RunInChild([&]() -> std::string {
    if (c.asPlayer && !c.asPlayer()) return "S\n";
    Log::SetEcho(false);
    testing::CoreTestWorld world;
    world.t->GetModule<engine::Persistence>()->SetDataFolder(folder);
    engine::Analytics::Of(world.rt()).SetSink(nullptr);
    Log::Clear();
    SaveDataManager& save = world.rt().CreateObject("Save").AddComponent<SaveDataManager>();
    std::map<std::string, int> values = ReadSeven(save);
    if (c.duringPlay) c.duringPlay();
    engine::Analytics::Of(world.rt()).RecordDesignEvent("Probe:played");
    save.SetCurrentWood(save.CurrentWood());
    save.SaveLandData();
    engine::Persistence::Of(world.rt()).Writer().Drain();  // its lines, too
    std::string out;
    for (const auto& [key, value] : values)
      out += "V " + key + " " + std::to_string(value) + "\n";
    for (int32_t id : save.UnlockedLand())
      out += "L " + std::to_string(id) + "\n";
    for (const engine::LogLine& line : Log::Lines())
      out += (line.level == engine::LogLevel::Error ? "E " : "I ") + line.text + "\n";
    return out;
  });
  Played played;
  played.failure = run.failure;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    std::string rest = line.size() > 2 ? line.substr(2) : "";
    if (line == "S") played.failure = "skip";
    if (line.starts_with("E ")) played.errors.push_back(rest);
    if (line.starts_with("I ")) played.infos.push_back(rest);
    if (line.starts_with("L ")) played.land.push_back(std::stoi(rest));
    if (line.starts_with("V ")) {
      size_t space = rest.find(' ');
      played.values[rest.substr(0, space)] = std::stoi(rest.substr(space + 1));
    }
  }
  return played;
}

// A file that cannot be opened gives an empty string. Opening a FIFO would block, so this is used
// only where the land file is a regular one.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Overwrite(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The fixed seed makes the bytes the same on every run, so a failure can be repeated.
std::string RandomBytes(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& b : bytes)
    b = static_cast<char>(random());
  return bytes;
}

// The file must not be empty, since the unsigned size would wrap around.
void CutLastByte(const fs::path& path) {
  fs::resize_file(path, fs::file_size(path) - 1);
}

void MakeFifo(const fs::path& path) {
  // mkfifo fails if the name is already taken.
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}

// Writes past the manager to plant values. It needs the saving world to be gone, and closes its
// own store on return, before the child opens the folder.
void SetStored(const fs::path& folder, std::string_view key, int value) {
  engine::KeyValueStore store;
  ASSERT_TRUE(store.Open(folder));
  store.SetInt(key, value);
}

// A land file of `level` holding `ids`, as the game writes it.
void WriteLand(const fs::path& folder, int32_t level, const std::vector<int32_t>& ids) {
  engine::ClassRecord record;
  record.className = SaveDataManager::kLandDataClassName;
  record.libraryName = SaveDataManager::kLandDataLibraryName;
  record.Add("Level", level);
  record.Add("UnlockedLand", engine::ArrayValue(ids));
  const std::vector<uint8_t> bytes = engine::ObjectGraphWriter::Write(record).Value();
  Overwrite(folder / "CurrentLevel.dat", std::string(bytes.begin(), bytes.end()));
}

// A land file whose level is a link to object `target` of the stream (one
// that is not there: a dangling link), holding `ids`.
void WriteLandWithLinkForLevel(const fs::path& folder, int32_t target,
                               const std::vector<int32_t>& ids) {
  engine::ClassRecord record;
  record.className = SaveDataManager::kLandDataClassName;
  record.libraryName = SaveDataManager::kLandDataLibraryName;
  record.Add("Level", engine::Value{std::monostate{}});
  record.Add("UnlockedLand", engine::ArrayValue(ids));
  std::vector<uint8_t> bytes = engine::ObjectGraphWriter::Write(record).Value();
  // The level's null record, followed by the reference to the id list
  // (object 3), becomes a reference to `target`.
  const std::vector<uint8_t> levelThenList = {10, 9, 3, 0, 0, 0};
  auto at = std::search(bytes.begin(), bytes.end(), levelThenList.begin(), levelThenList.end());
  ASSERT_NE(at, bytes.end());
  const auto t = static_cast<uint32_t>(target);
  const std::vector<uint8_t> link = {9, static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8),
                                     static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 24)};
  at = bytes.erase(at);
  bytes.insert(at, link.begin(), link.end());
  Overwrite(folder / "CurrentLevel.dat", std::string(bytes.begin(), bytes.end()));
}

// An SQLite database with a header and nothing in it, as another program
// leaves one.
void EmptyForeignDatabase(const fs::path& path) {
  fs::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 3", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(path), 0u);
}

// The store a win kept a copy of, then lost its last writes (a deleted or
// cut journal): the copy and the land file are of level 3, the store of 2.
void StoreBehindItsLastWin(const fs::path& folder, const std::vector<int32_t>& land) {
  const fs::path store = folder / engine::KeyValueStore::kFileName;
  const std::string before = FileBytes(store);
  {
    engine::KeyValueStore kv;
    ASSERT_TRUE(kv.Open(folder));
    kv.SetInt("CurrentLevel", 3);
    ASSERT_TRUE(kv.KeepLastGoodCopy());
  }
  WriteLand(folder, 3, land);
  Overwrite(store, before);
}

// A player that is not root: root writes through any permission bits.
bool AsUnprivilegedPlayer() {
  if (::geteuid() != 0) return true;
  // The group goes first: once the user is no longer root, the process may not change its group.
  return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

TEST(SaveDataFolderTest, BadDataFoldersEndInTheirLineAndARunningGameWithNothingElseLost) {
  const std::map<std::string, int> saved = {{"CurrentLevel", 2},
                                            {"CurrentMoney", 50},
                                            {"CurrentRock", 7},
                                            {"CurrentWood", 8},
                                            {"CurrentPlayerXP", 300},
                                            {"GunResourceMultiplier", 2},
                                            {"MaxNumberOfBlocksInBackpack", 20}};
  const std::vector<int32_t> savedLand = {9 << 15, 4 << 16};
  const std::map<std::string, int> defaults = {{"CurrentLevel", 1},
                                               {"CurrentMoney", 0},
                                               {"CurrentRock", 0},
                                               {"CurrentWood", 0},
                                               {"CurrentPlayerXP", 0},
                                               {"GunResourceMultiplier", 1},
                                               {"MaxNumberOfBlocksInBackpack", 10}};
  const fs::path kStore = std::string(engine::KeyValueStore::kFileName);
  const fs::path kLand = "CurrentLevel.dat";
  const fs::path kAnalytics = std::string(engine::Analytics::kFileName);

  const FolderCase cases[] = {
      {"land file is a FIFO",
       [&](const fs::path& f) { MakeFifo(f / kLand); },
       nullptr,
       nullptr,
       "CurrentLevel.dat' could not be read: not a regular file",
       {},
       false,
       false},

      {"analytics file is a FIFO",
       [&](const fs::path& f) { MakeFifo(f / kAnalytics); },
       nullptr,
       nullptr,
       "analytics.jsonl': not a regular file; events are dropped",
       {},
       true,
       true},

      {"store is a FIFO", [&](const fs::path& f) { MakeFifo(f / kStore); }, nullptr, nullptr,
       "progress.sqlite' is not a regular file; progress is kept in memory only", defaults, false,
       true},

      {"store cut by one byte", [&](const fs::path& f) { CutLastByte(f / kStore); }, nullptr,
       nullptr, "not a whole number of 4096-byte pages", defaults, false, false},

      {"store zeroed",
       [&](const fs::path& f) {
         Overwrite(f / kStore, std::string(fs::file_size(f / kStore), '\0'));
       },
       nullptr, nullptr, "progress.sqlite' is unreadable", defaults, false, false},

      {"store of random bytes",
       [&](const fs::path& f) { Overwrite(f / kStore, RandomBytes(fs::file_size(f / kStore))); },
       nullptr, nullptr, "progress.sqlite' is unreadable", defaults, false, false},

      {"land file cut by one byte",
       [&](const fs::path& f) { CutLastByte(f / kLand); },
       nullptr,
       nullptr,
       "CurrentLevel.dat' could not be read",
       {},
       false,
       false},

      {"land file zeroed",
       [&](const fs::path& f) {
         Overwrite(f / kLand, std::string(fs::file_size(f / kLand), '\0'));
       },
       nullptr,
       nullptr,
       "CurrentLevel.dat' could not be read",
       {},
       false,
       false},

      {"land file of random bytes",
       [&](const fs::path& f) { Overwrite(f / kLand, RandomBytes(fs::file_size(f / kLand))); },
       nullptr,
       nullptr,
       "CurrentLevel.dat' could not be read",
       {},
       false,
       false},

      {"level 0 in the store",
       [&](const fs::path& f) { SetStored(f, "CurrentLevel", 0); },
       nullptr,
       nullptr,
       "stored CurrentLevel 0 is below 1",
       {{"CurrentLevel", 1}},
       false,
       false},

      {"negative money in the store",
       [&](const fs::path& f) { SetStored(f, "CurrentMoney", -5); },
       nullptr,
       nullptr,
       "stored CurrentMoney -5 is below 0",
       {{"CurrentMoney", 0}},
       true,
       true},

      {"temporary files of killed saves",
       [&](const fs::path& f) {
         Overwrite(f / ".CurrentLevel.dat.tmp-Ab12Cd", "half a save");
         Overwrite(f / ".CurrentLevel.dat.tmp-x9Y8z7", "");
       },
       nullptr,
       nullptr,
       "removed 2 temporary file(s) left by an interrupted save",
       {},
       true,
       true},

      {"data folder is a file",
       [&](const fs::path& f) {
         fs::remove_all(f);
         Overwrite(f, "not a folder");
       },
       nullptr, nullptr, "data folder: cannot create", defaults, false, false},

      {"read-only folder",
       [&](const fs::path& f) {
         for (const auto& entry : fs::directory_iterator(f))
           fs::permissions(entry.path(), fs::perms(0444));
         fs::permissions(f, fs::perms(0555));
         fs::permissions(f.parent_path(), fs::perms(0755));  // the player can reach it
       },
       AsUnprivilegedPlayer,
       nullptr,
       "progress.sqlite' is read-only",
       {},
       true,
       true},

      // Changes the player did not make: each says what was kept.
      {"store of 0 bytes", [&](const fs::path& f) { Overwrite(f / kStore, ""); }, nullptr, nullptr,
       "progress.sqlite' was an empty file (0 bytes), starting with empty progress", defaults,
       false, false},

      {"store of 1 byte", [&](const fs::path& f) { Overwrite(f / kStore, "x"); }, nullptr, nullptr,
       "a file of 1 byte(s) with no progress store in it); renamed to", defaults, false, false},

      {"empty database of another program",
       [&](const fs::path& f) { EmptyForeignDatabase(f / kStore); }, nullptr, nullptr,
       "with no progress store in it); renamed to", defaults, false, false},

      {"land file of a level with a flipped bit",
       [&](const fs::path& f) { WriteLand(f, 2 | (1 << 20), savedLand); },
       nullptr,
       nullptr,
       "CurrentLevel.dat' is of level 1048578 and the progress store of level 2; no land of "
       "level 2 is unlocked",
       {},
       false,
       false},

      {"land file with a dangling link in place of its level",
       [&](const fs::path& f) { WriteLandWithLinkForLevel(f, 99, savedLand); },
       nullptr,
       nullptr,
       "CurrentLevel.dat' could not be read: reference to unknown object 99",
       {},
       false,
       false},

      {"land file whose level links to its id list",
       [&](const fs::path& f) { WriteLandWithLinkForLevel(f, 3, savedLand); },
       nullptr,
       nullptr,
       "CurrentLevel.dat' could not be read: it holds no land record; no land is unlocked",
       {},
       false,
       false},

      {"store that lost the writes of its last win",
       [&](const fs::path& f) { StoreBehindItsLastWin(f, savedLand); },
       nullptr,
       nullptr,
       "the store lost its latest writes; restored the last good copy",
       {{"CurrentLevel", 3}},
       true,
       false},

      {"unreadable store with a last good copy",
       [&](const fs::path& f) {
         {
           engine::KeyValueStore kv;
           ASSERT_TRUE(kv.Open(f));
           ASSERT_TRUE(kv.KeepLastGoodCopy());
         }
         Overwrite(f / kStore, RandomBytes(fs::file_size(f / kStore)));
       },
       nullptr,
       nullptr,
       "; restored the last good copy",
       {},
       true,
       false},

      {"disk full at the start",  // a file-size limit stands in for it: same failing writes
       nullptr,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{1, 1};
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
       },
       nullptr,
       "progress.sqlite' is read-only",
       {},
       true,
       true},

      {"file-size limit, the game's own handling",  // no SIG_IGN here: the game ignores it
       nullptr,
       nullptr,
       [] {
         rlimit limit{1, 1};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       "CurrentLevel.dat': cannot write",
       {},
       true,
       true},

      {"disk full during play",  // a file-size limit stands in for it: same failing writes
       nullptr,
       nullptr,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{1, 1};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       "analytics.jsonl': File too large; events are dropped",
       {},
       true,
       true},
  };

  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TempFolder temp;
    const fs::path folder = temp.Path() / "data";
    {
      // The saved game every case starts from.
      testing::CoreTestWorld world;
      world.t->GetModule<engine::Persistence>()->SetDataFolder(folder);
      engine::Analytics::Of(world.rt()).SetSink(nullptr);
      SaveDataManager& save = world.rt().CreateObject("Save").AddComponent<SaveDataManager>();
      for (const auto& [key, value] : saved)
        world.Store().SetInt(key, value);
      for (engine::Vec3 p : {Vec3{10, 0, 0}, Vec3{5, 0, 1}}) {
        engine::Object& plot = world.rt().CreateObject("Plot");
        plot.GetTransform().SetLocalPosition(p);
        save.UnlockLand(plot.AddComponent<Plot>());
      }
      save.SaveLandData();
      engine::Analytics::Of(world.rt()).RecordDesignEvent("Probe:saved");
    }
    const std::string landBytes = FileBytes(folder / kLand);
    ASSERT_FALSE(landBytes.empty());
    if (c.spoil) c.spoil(folder);

    Played played = PlayOn(folder, c);
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, ec);  // so that it can be removed
    if (played.failure == "skip") {
      std::cout << "[ SKIPPED  ] row '" << c.name << "': cannot play as a user without root\n";
      continue;
    }
    if (!played.failure.empty()) {
      ADD_FAILURE() << played.failure;
      continue;
    }
    std::vector<std::string> lines = played.errors;
    lines.insert(lines.end(), played.infos.begin(), played.infos.end());
    bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(c.line) != std::string::npos;
    });
    EXPECT_TRUE(found) << "wanted: " << c.line << "\ngot:\n" << ::testing::PrintToString(lines);

    // One line per fault: a reader that keeps failing does not repeat itself.
    std::vector<std::string> errors = played.errors;
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(std::adjacent_find(errors.begin(), errors.end()), errors.end())
        << ::testing::PrintToString(played.errors);

    std::map<std::string, int> expected = saved;
    for (const auto& [key, value] : c.changed)
      expected[key] = value;
    EXPECT_EQ(played.values, expected);
    if (c.landLoaded) {
      EXPECT_EQ(played.land, savedLand);
    }
    if (c.landFileKept) {
      EXPECT_EQ(FileBytes(folder / kLand), landBytes);
    }
  }
}

}  // namespace
}  // namespace vorn
