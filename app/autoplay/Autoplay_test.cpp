// The built game played by its bot from an empty data folder, as CI and a
// player without a display run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/HeadlessSessionRun.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "core/TestWorld.h"
#include "engine/app/App.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/ChildRun.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using GameRun = engine::testing::CommandRun;

// Runs the built game as a child process, with its error output dropped, and returns its printed
// lines and exit code. Despite the name, the level played is the one the data folder's store
// holds, which is level 1 for an empty folder. No frame limit is passed, so the bot's outcome has
// to end the run.
GameRun PlayLevelOne(const std::filesystem::path& data) {
  const std::string command = std::string(VORN_EXECUTABLE) +
                              " --headless --autoplay --seed 1 --content " VORN_CONTENT_DIR
                              " --data-dir " +
                              data.string() + " 2>/dev/null";
  return engine::testing::RunCommand(command);
}

// A file that cannot be opened yields an empty string, so counts taken from it come out as 0.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// The tests index the result of StoredValues by this order: 0 level, 1 money, 2 rock, 3 wood.
// Reordering the keys would make them compare the wrong values.
constexpr std::array<std::string_view, 7> kKeys = {
    SaveDataManager::kCurrentLevelKey,
    SaveDataManager::kCurrentMoneyKey,
    SaveDataManager::kCurrentRockKey,
    SaveDataManager::kCurrentWoodKey,
    SaveDataManager::kCurrentPlayerXPKey,
    SaveDataManager::kGunResourceMultiplierKey,
    SaveDataManager::kMaxNumberOfBlocksInBackpackKey};

std::array<int32_t, 7> StoredValues(const std::filesystem::path& data) {
  engine::KeyValueStore store;
  store.Open(data);
  std::array<int32_t, 7> values{};
  // A missing key reads as -12345, so it shows up as a mismatch instead of passing for a stored 0.
  for (size_t i = 0; i < kKeys.size(); ++i)
    values[i] = store.GetInt(kKeys[i], -12345);
  return values;
}

// Recognises the bot's message by its wording in the printed lines; if that wording changes, a
// level without a goal fails the first test on its exit code instead of skipping it.
bool NoGoalYet(const GameRun& run) {
  return run.out.find("the level holds no goal") != std::string::npos;
}

TEST(AutoplayEndToEnd, AFreshInstallWinsLevelOneAndKeepsWhatTheCharacterEndedWith) {
  engine::TempFolder data("vorn-e2e");
  const GameRun run = PlayLevelOne(data.Path());
  SCOPED_TRACE(run.out);
  ASSERT_NE(run.out.find("autoplay: level 1 starts"), std::string::npos);
  const std::string analytics = ReadText(data.Path() / "analytics.jsonl");
  EXPECT_EQ(Count(analytics, "\"Level:started:1\""), 1u);
  EXPECT_EQ(Count(analytics, "Session:started"), 0u);
  // The checks above hold even for a level that cannot be won; those below need a win.
  if (NoGoalYet(run)) GTEST_SKIP() << "the shipped level 1 holds no goal yet: it cannot be won";

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("autoplay: level 1 won in"), std::string::npos);
  EXPECT_EQ(run.out.find("lost"), std::string::npos);
  EXPECT_EQ(Count(analytics, "\"Level:completed:1\""), 1u);
  EXPECT_LT(analytics.find("Level:started:1"), analytics.find("Level:completed:1"));

  std::smatch ended;
  // The line prints money, wood, rock while kKeys lists money, rock, wood, so captures 2 and 3 are
  // matched crosswise below. The optional minus sign lets a negative amount be read and compared
  // too.
  const std::regex endedLine("ended with money (-?\\d+), wood (-?\\d+), rock (-?\\d+)");
  ASSERT_TRUE(std::regex_search(run.out, ended, endedLine));
  const std::array<int32_t, 7> stored = StoredValues(data.Path());
  // Winning level 1 has already moved the stored level on to the next one.
  EXPECT_EQ(stored[0], 2);
  EXPECT_EQ(stored[1], std::stoi(ended[1]));
  EXPECT_EQ(stored[3], std::stoi(ended[2]));
  EXPECT_EQ(stored[2], std::stoi(ended[3]));

  auto bytes = engine::AtomicFile::ReadFile(data.Path().string() +
                                            std::string(SaveDataManager::LandDataFileName));
  ASSERT_TRUE(bytes) << "no land-data file";
  auto root = engine::ObjectGraphReader::ReadRoot(*bytes);
  ASSERT_TRUE(root) << root.Error();
  EXPECT_EQ(root->className, SaveDataManager::kLandDataClassName);
  ASSERT_NE(root->Get<int32_t>("Level"), nullptr);
  EXPECT_EQ(*root->Get<int32_t>("Level"), 2);
  // Level 1 has a plot on the way: the bot pays at least one; the closing
  // line lists the stored ids in their order, and the plots the bot itself
  // saw paid are the ones stored.
  const auto* unlocked = root->GetArray<int32_t>("UnlockedLand");
  ASSERT_NE(unlocked, nullptr);
  EXPECT_FALSE(unlocked->empty());
  std::smatch plots;
  ASSERT_TRUE(std::regex_search(run.out, plots, std::regex("plots unlocked: ([^\\n]*)")));
  std::string ids;
  for (int32_t id : *unlocked)
    ids += (ids.empty() ? "" : " ") + std::to_string(id);
  // Compared as text, so the order of the ids counts here.
  EXPECT_EQ(plots[1].str(), ids.empty() ? "none" : ids);
  std::smatch paid;
  ASSERT_TRUE(std::regex_search(run.out, paid, std::regex("level 1 plots paid: ([^\\n]*)")));
  std::vector<int32_t> seen;
  std::istringstream words(paid[1].str());
  // Reading stops at the first word that is not a number, so "none" leaves seen empty.
  for (int32_t id = 0; words >> id;)
    seen.push_back(id);
  std::vector<int32_t> storedIds(unlocked->begin(), unlocked->end());
  // The bot lists plots in the order it saw them paid, which need not be the stored order. Sorting
  // both sides compares only which ids occur and how often.
  std::sort(seen.begin(), seen.end());
  std::sort(storedIds.begin(), storedIds.end());
  EXPECT_EQ(seen, storedIds);
}

// Level 123 grows a rock back on the way to the goal after the way round
// the patch was found: the bot walks round it again instead of into it.
TEST(AutoplayEndToEnd, ASourceGrownBackOnTheWayIsWalkedRound) {
  engine::TempFolder temp;
  {
    // The inner scope destroys the store before the child process opens the same folder.
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(temp.Path()));
    store.SetInt(SaveDataManager::kCurrentLevelKey, 123);
  }
  const GameRun run = PlayLevelOne(temp.Path());
  // The number in the line also proves that the run took the stored level and not level 1.
  EXPECT_NE(run.out.find("autoplay: level 123 won"), std::string::npos) << run.out;
}

TEST(AutoplayEndToEnd, TheSameSeedPlaysTheSameFramesAndStoresTheSameProgress) {
  // Each run gets its own folder; with a shared one the second run would start from the first
  // one's progress.
  engine::TempFolder first("vorn-e2e-a");
  engine::TempFolder second("vorn-e2e-b");
  const GameRun a = PlayLevelOne(first.Path());
  const GameRun b = PlayLevelOne(second.Path());
  // The level lines carry the frame counts; memory figures may differ.
  const std::regex outcome("autoplay: level \\d+ (won|lost|stalled)[^\\n]*");
  std::smatch ma, mb;
  ASSERT_TRUE(std::regex_search(a.out, ma, outcome)) << a.out;
  ASSERT_TRUE(std::regex_search(b.out, mb, outcome)) << b.out;
  EXPECT_EQ(ma.str(), mb.str());
  EXPECT_EQ(a.exitCode, b.exitCode);
  EXPECT_EQ(StoredValues(first.Path()), StoredValues(second.Path()));
  const std::string land(SaveDataManager::LandDataFileName);
  auto landA = engine::AtomicFile::ReadFile(first.Path().string() + land);
  auto landB = engine::AtomicFile::ReadFile(second.Path().string() + land);
  // Two runs without a land file count as equal, but a file from only one of them is a difference.
  // The bytes are compared only when both exist.
  ASSERT_EQ(static_cast<bool>(landA), static_cast<bool>(landB));
  if (landA) {
    EXPECT_EQ(*landA, *landB);
  }
}

// The third-person scheme steers by turning and walking ahead, not by world
// direction: the bot must still reach the goal through the stick alone.
TEST(AutoplayInProcess, TurnAndWalkSteeringWinsLevelOneWithTheThirdPersonCamera) {
  testing::TestWorld world;
  engine::testing::TestRuntime& t = world.t;
  t->AddModule<engine::UiModule>();
  t->AddModule<engine::ParticleModule>();
  testing::InstallShippedContent(t.rt());
  GameSettings* settings = AssetAccessor::Settings();
  ASSERT_NE(settings, nullptr);
  // Set before the scene loads, so that whatever reads the camera type during loading sees the
  // third-person value.
  settings->cameraType = GameSettings::CameraType::ThirdPerson;
  t->LoadSceneNow(0);

  const HeadlessSessionRun run = PlayOneLevelHeadless(t.rt());
  const std::string& lines = run.lines;
  // Read again after the run: a win would say nothing about this steering if the setting had been
  // changed back on the way.
  EXPECT_EQ(AssetAccessor::Settings()->cameraType, GameSettings::CameraType::ThirdPerson);
  EXPECT_EQ(run.exitCode, 0) << lines;
  EXPECT_NE(lines.find("autoplay: level 1 won in"), std::string::npos) << lines;
}

}  // namespace
}  // namespace vorn
