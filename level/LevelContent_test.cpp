// The shipped level content: every level of GameSettings.levels generated
// headless from content/, with its segments chained, one start segment and
// ground under the player's start.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/content/ContentFiles.h"
#include "engine/log/Log.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/ChildRun.h"
#include "engine/testing/SourceTree.h"
#include "level/GridGeneratorCell.h"
#include "level/LevelTestWorld.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using testing::LevelTestWorld;

// Level `level` generated from the shipped settings and level data.
struct ShippedLevel {
  // The log is cleared first, so that errors found afterwards belong to this level. The shipped
  // levels have to be in the settings before Generate picks one.
  explicit ShippedLevel(int level) {
    engine::Log::Clear();
    testing::UseShippedLevels(w.t.rt(), *w.settings);
    w.Generate(level);
  }
  LevelTestWorld w;
};

// A fixed sequence of 1 element followed by a random one of 4 draws gives 5. The count matches the
// generated level only if every element is usable, since the generator skips broken ones.
size_t ExpectedSegmentCount(const LevelData& data) {
  size_t n = 0;
  for (const LevelData::Sequence& s : data.Sequences())
    n += s.Random() ? static_cast<size_t>(s.NumberOfSegments()) : s.LevelSegments().size();
  return n;
}

TEST(LevelContentTest, EveryShippedLevelGeneratesChainedWithGroundUnderThePlayerStart) {
  // This level is generated just to learn how many there are; the temporary is gone at the end of
  // the statement and only the number is kept.
  const int levelCount = ShippedLevel(1).w.settings->Levels().CycleLength();
  ASSERT_GE(levelCount, 5);
  for (int level = 1; level <= levelCount; ++level) {
    ShippedLevel shipped(level);
    LevelTestWorld& w = shipped.w;
    const std::string what = "level " + std::to_string(level);
    ASSERT_TRUE(w.generator->GenerationComplete()) << what;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(engine::Log::Errors().empty()) << what << ": " << engine::Log::Errors().front();
    const auto& segments = w.generator->LevelSegments();
    // This has to stop the test when it fails, because the next check dereferences the optional.
    ASSERT_TRUE(w.generator->LevelGenerationData().has_value()) << what;
    EXPECT_EQ(segments.size(), ExpectedSegmentCount(*w.generator->LevelGenerationData()->levelData))
        << what;
    EXPECT_EQ(w.waterRenderer->SharedMaterial(), w.generator->LevelGenerationData()->waterMaterial);
    // Starts at 1 because each segment is compared with the one before it: its entrance must meet
    // that segment's exit to within a thousandth of a unit.
    for (size_t i = 1; i < segments.size(); ++i) {
      const float gap =
          glm::length(segments[i]->Entrance()->Position() - segments[i - 1]->Exit()->Position());
      EXPECT_LT(gap, 1e-3f) << what << ", segment " << i;
    }
    StartSegment* start = StartSegment::SceneInstance();
    ASSERT_NE(start, nullptr) << what;
    ASSERT_NE(start->PlayerStartTransform(), nullptr) << what;
    // It is not enough that a start segment exists; it has to be the first of the chain.
    EXPECT_EQ(start->LevelSegment(), segments.front().Get()) << what;
    auto* physics = w.t->GetModule<engine::PhysicsWorld>();
    // The ray starts 2 units above the player start and is 5 long, so it finds ground down to 3
    // units below the start. The height is then checked to be 0.5.
    const engine::Vec3 above = start->PlayerStartTransform()->Position() + engine::Vec3(0, 2, 0);
    auto ground = physics->Raycast(above, {0, -1, 0}, 5);
    ASSERT_TRUE(ground.has_value()) << what;
    EXPECT_NEAR(ground->point.y, 0.5f, 1e-3f) << what;
  }
}

TEST(LevelContentTest, GridPatchesFillTheirCellsFromTheLevelSeed) {
  auto cellsOf = [](int level) {
    ShippedLevel shipped(level);
    std::vector<engine::Vec3> cells;
    // Positions are copied out because the level, and the cells with it, is destroyed when the
    // lambda returns.
    for (auto* cell : shipped.w.generator->GetObject().GetComponentsInChildren<GridGeneratorCell>())
      cells.push_back(cell->GetTransform().Position());
    return cells;
  };
  // Level 3 holds a rock patch and a foliage patch.
  const std::vector<engine::Vec3> first = cellsOf(3);
  // Without this check, two empty lists would also pass the comparison below.
  EXPECT_GT(first.size(), 1u);
  // The level is built again from scratch. The comparison is exact and includes the order of the
  // cells, so a draw from an unseeded source would show up here.
  EXPECT_EQ(cellsOf(3), first);
}

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// `replace` put in place of the first `find` of a content file.
void Edit(const fs::path& path, const std::string& find, const std::string& replace) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  size_t at = text.find(find);
  // A text that is not found fails the test instead of quietly leaving the file unspoilt. The
  // assertion leaves only this function; the caller runs on.
  ASSERT_NE(at, std::string::npos) << find;
  WriteText(path, text.replace(at, find.size(), replace));
}

// A template whose objects are nested `depth` levels deep.
std::string DeepTemplate(int depth) {
  // The braces are opened and closed in two plain loops, so building the text needs no recursion.
  // A depth of 2 gives two objects named "n" around one leaf.
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += "{\"name\": \"n\", \"children\": [";
  text += "{\"name\": \"leaf\"}";
  for (int i = 0; i < depth; ++i)
    text += "]}";
  return text;
}

TEST(ContentMutationTest, HostileContentFailsTheCheckNamingTheFileAndTheRestStillChecksClean) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& root)> spoil;
    const char* file;  // every error line names it, and no other file
    const char* line;
  };
  // Each row spoils one file, and the expected text must appear in an error line that also names
  // that file. The FIFO could block a reader and the link to /dev/zero would never end, so both
  // have to be refused by their kind, before any reading.
  const Case cases[] = {
      {"objects nested 10,000 deep",
       [](const fs::path& r) { WriteText(r / "props/deep.json", DeepTemplate(10000)); },
       "props/deep.json", "objects nested deeper than 128 levels; skipped"},
      {"a number beyond double range",
       [](const fs::path& r) { Edit(r / "props/buoy.json", "\"name\"", "\"x\": 1e309, \"name\""); },
       "props/buoy.json", "malformed JSON: number overflow parsing '1e309'"},
      {"a position beyond float range",
       [](const fs::path& r) {
         // 1e39 fits a double but not a float, whose largest value is about 3.4e38. It therefore
         // passes the JSON parser and must be caught when the field is read.
         WriteText(r / "props/far.json",
                   R"({"name": "Far", "transform": {"position": [1e39, 0, 0]}})");
       },
       "props/far.json", "/transform/position: number out of range"},
      {"a file that never ends",
       [](const fs::path& r) { fs::create_symlink("/dev/zero", r / "props/endless.json"); },
       "props/endless.json", "not a regular file"},
      {"a FIFO",
       [](const fs::path& r) { ASSERT_EQ(::mkfifo((r / "props/pipe.json").c_str(), 0644), 0); },
       "props/pipe.json", "not a regular file"},
      {"a file beyond the size cap",
       [](const fs::path& r) {
         // Resizing takes the file to one byte over the cap without writing its whole content.
         WriteText(r / "props/huge.json", "{}");
         fs::resize_file(r / "props/huge.json", engine::kMaxContentFileBytes + 1);
       },
       "props/huge.json", "file too large"},
      {"a random sequence of 2^31 - 1 draws",
       [](const fs::path& r) {
         // This relies on the shipped file containing exactly this count of 4; if that is changed,
         // Edit fails the row.
         Edit(r / "levels/random_01.json", "\"numberOfSegments\": 4",
              "\"numberOfSegments\": 2147483647");
       },
       "levels/random_01.json", "segments; a level holds at most 256"},
      {"an empty build list",
       [](const fs::path& r) { WriteText(r / "build.json", R"({"scenes": []})"); }, "build.json",
       "/scenes: 0 scene(s) listed, the game needs 2"},
      {"a build list without the game scene",
       [](const fs::path& r) {
         WriteText(r / "build.json", R"({"scenes": ["scenes/preload.json"]})");
       },
       "build.json", "/scenes: 1 scene(s) listed, the game needs 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TempFolder temp;
    const fs::path root = temp.Path() / "content";
    // Each row gets its own full copy, so the source content stays as it is and no row sees the
    // damage of another.
    fs::copy(engine::testing::ContentRoot(), root, fs::copy_options::recursive);
    c.spoil(root);
    // In a child: a check that hangs or runs out of memory fails its row only.
    engine::testing::ChildRun run = engine::testing::RunInChild([&] {
      engine::Log::SetEcho(false);
      engine::Log::Clear();
      int problems = engine::CheckContent(root.string(), *testing::ShippedTypes(),
                                          testing::kShippedBuildListScenes);
      // The result travels back from the child as text: the problem count on the first line, then
      // one error per line.
      std::string out = std::to_string(problems) + "\n";
      for (const std::string& line : engine::Log::Errors())
        out += line + "\n";
      return out;
    });
    // Without a finished child there is no output to judge, so the failure is recorded and the
    // next row still runs.
    if (!run.failure.empty()) {
      ADD_FAILURE() << run.failure;
      continue;
    }
    std::istringstream text(run.output);
    int problems = 0;
    text >> problems;
    std::vector<std::string> errors;
    // Reading the number leaves the rest of its line behind, so the first getline returns an empty
    // string, which is filtered out.
    for (std::string line; std::getline(text, line);) {
      if (!line.empty()) errors.push_back(line);
    }
    EXPECT_GT(problems, 0);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& l) {
      return l.find(c.file) != std::string::npos && l.find(c.line) != std::string::npos;
    })) << ::testing::PrintToString(errors);
    for (const std::string& l : errors)
      EXPECT_NE(l.find(c.file), std::string::npos) << "another file was hurt: " << l;
  }
}

}  // namespace
}  // namespace vorn
