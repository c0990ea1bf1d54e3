// The content check as CI and authors run it, `vorn --content DIR
// --check-content`: a minimal content folder passes, the shipped one passes,
// and each small broken folder (the minimal one with a file or two replaced
// or added) fails with the error line of its fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/persist/TempFolder.h"
#include "engine/testing/ChildRun.h"

namespace {

namespace fs = std::filesystem;

// Holds `minimal_content`, which passes, and `broken_content` with one subfolder per failing case.
// Both are only copied from, so the tests leave them as they are.
const fs::path kTestData = fs::path(VORN_SOURCE_DIR) / "app/testdata";

using CheckRun = engine::testing::CommandRun;  // stdout and stderr together

// Runs the built executable as a child process and waits for its exit code and text. The quotes
// keep a path with spaces in one argument, and 2>&1 puts error lines into `out` whichever stream
// they are printed on.
CheckRun Check(const fs::path& root) {
  return engine::testing::RunCommand(std::string(VORN_EXECUTABLE) + " --content '" + root.string() +
                                     "' --check-content 2>&1");
}

// The minimal folder with the case's files laid over it.
fs::path Assemble(const fs::path& temp, const std::string& brokenCase) {
  // The folder lies inside `temp`, so the caller must keep its TempFolder alive until the check
  // has run. Call this once per temp folder: the first copy does not overwrite, so a second call
  // would throw on the files already there.
  fs::path root = temp / "content";
  fs::copy(kTestData / "minimal_content", root, fs::copy_options::recursive);
  if (!brokenCase.empty()) {
    // Without overwrite_existing the copy would throw at the first file that both folders have.
    // Laying files over can replace or add but not remove, so a case about something absent has to
    // bring a file that no longer mentions it.
    fs::copy(kTestData / "broken_content" / brokenCase, root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  return root;
}

TEST(ContentCheckTest, MinimalAndShippedContentPass) {
  engine::TempFolder temp;
  // The empty case name gives the minimal folder as it is; the shipped folder is checked in place,
  // without a copy.
  for (const fs::path& root : {Assemble(temp.Path(), ""), fs::path(VORN_CONTENT_DIR)}) {
    const CheckRun run = Check(root);
    EXPECT_EQ(run.exitCode, 0) << root << "\n" << run.out;
    // Exit code 0 alone would also come from a run that ended without checking, so the closing
    // message is required too.
    EXPECT_NE(run.out.find("content check passed"), std::string::npos) << run.out;
  }
}

TEST(ContentCheckTest, EachBrokenFolderFailsWithItsErrorLine) {
  // `folder` names the subfolder of `broken_content`. `line` starts with the file's path inside
  // the content folder, then the place in its JSON with indexes from 0 (/children/2 is the third
  // child), then the message; the root is left out because it differs on every run.
  struct Case {
    const char* folder;
    const char* line;  // after "<root>/"
  };
  // A new case needs a folder of that name and the message as the check prints it. The text is
  // searched for inside the output, so other lines may stand around it, but its own wording must
  // match to the letter.
  const Case cases[] = {
      {"plot_free_price",
       "segments/plots.json: /children/2/overrides/0/fields/resourceRequirements: the price is 0 "
       "in every resource"},
      {"plot_negative_price",
       "props/plot.json: /components/0/fields/resourceRequirements: a price amount is below 0"},
      {"printer_free_price", "props/printer.json: /components/0: the price is 0 in every resource"},
      {"printer_stock_without_block",
       "props/printer.json: /children/0/children/1: printer stock child 'Pebble' under "
       "woodBlocksParent has no WoodBlock"},
      // Far plot sits 32 units from North plot along z: the two round to one id.
      {"land_id_collision",
       "segments/plots.json: /children/3: plot 'Far plot' has the land id -8 of plot 'North plot'"},
      {"trigger_group_without_relay",
       "props/plot.json: /components/0/fields/triggerGroup: the trigger group 'TriggerGroup' "
       "holds no TriggerRelay"},
      {"fewer_rock_slot_models",
       "props/character.json: /components/0/fields/rockBlocksParent: 1 rock slot model(s) for 2 "
       "wood one(s)"},
      {"equal_ui_scales",
       "props/sign.json: /components/0/fields/scaleWithPlayer: scaleWithPlayer equals "
       "scaleWithoutPlayer"},
      {"two_start_segments",
       "levels/level.json: /fields/sequences/0/levelSegments/2/levelSegment: a second start "
       "segment 'Start'"},
      {"drawable_start_segment",
       "levels/level.json: /fields/sequences/1/levelSegments/1/levelSegment: the start segment "
       "'Start' can be drawn by a random sequence"},
      {"no_tether_socket",
       "scenes/game.json: /objects: no object is tagged \"PlayerTetherSocket\""},
      {"missing_sprite",
       "props/badge.json: /components/0/fields/sprite: no image at 'sprites/badge.png'"},
      {"missing_texture", "materials/rope.json: /fields/texture: no image at 'sprites/rope'"},
      // Values the game starts with but can never finish or play.
      {"grid_too_large",
       "props/patch.json: /components/0/fields/gridSize: the grid 1000 x 1 x 1000 holds 1000000 "
       "cells; a grid holds at most 4096"},
      {"grid_negative_side",
       "props/patch.json: /components/0/fields/gridSize: the grid 3 x 1 x -3 has a side below 1"},
      {"grid_without_start_cells",
       "props/patch.json: /components/0/fields/startingCells: startingCells is empty"},
      {"endless_loading_screen",
       "settings/GameSettings.json: /fields/minimumLoadingScreenTime: 1e+30 s is outside 0..60 s"},
      {"negative_run_speed",
       "settings/GameSettings.json: /fields/playerMaxRunSpeed: -1 is not a speed; using 0"},
      {"level_override_zero",
       "settings/GameSettings.json: /fields/levelOverride: level 0 is below level 1"},
      {"level_override_negative",
       "settings/GameSettings.json: /fields/levelOverride: level -5 is below level 1"},
      {"negative_backpack",
       "settings/GameSettings.json: /fields/startingNumberOfBlocksInBackpack: -1 blocks is below "
       "0"},
      {"no_game_settings",
       "Resources/AssetAccessor.json: /components/0/fields/gameSettings: no settings asset"},
      {"level_without_data",
       "settings/GameSettings.json: /fields/levels/fixedLevels/1/levelData: no level data"},
      {"one_scene_build_list", "build.json: /scenes: 1 scene(s) listed, the game needs 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // A new folder for each case, so the files of one fault cannot leak into the next.
    engine::TempFolder temp;
    const fs::path root = Assemble(temp.Path(), c.folder);
    const CheckRun run = Check(root);
    // Exactly 1, so a crash or another exit code does not pass for a fault found. EXPECT rather
    // than ASSERT lets the remaining cases run after one fails.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    // For missing_sprite this looks for "error: ", the root, "/" and then "props/badge.json: ...",
    // which ties the error to the right file and field as well as to its wording.
    EXPECT_NE(run.out.find("error: " + root.string() + "/" + c.line), std::string::npos) << run.out;
  }
}

// A shared id is an error between two plots of one segment file, as in land_id_collision, but
// between two levels it is only reported and the check still passes.
TEST(ContentCheckTest, PlotsOfOneCycleSharingAnIdAreWarningsNotProblems) {
  // Two fixed levels built alike: each plot of level 2 has the id of its
  // twin in level 1.
  engine::TempFolder temp;
  const fs::path root = Assemble(temp.Path(), "");
  {
    // Opening the stream empties the copied settings file, so the text below replaces it whole.
    // The inner block matters: its end closes the stream and flushes the text to disk before the
    // child process reads it.
    std::ofstream f(root / "settings/GameSettings.json");
    ASSERT_TRUE(f);
    // Both entries name the same level file, so level 2 repeats every plot of level 1 at the same
    // place and therefore with the same id.
    f << R"({"type": "GameSettings", "fields": {"levels": {"fixedLevels": [
        {"levelData": "levels/level.json", "waterMaterial": "materials/water.json"},
        {"levelData": "levels/level.json", "waterMaterial": "materials/water.json"}]}}})";
  }
  const CheckRun run = Check(root);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // The expected text stops before the id itself, so the test holds whatever number the plot gets.
  EXPECT_NE(run.out.find("warning: " + root.string() +
                         "/segments/plots.json: /children/2: plot 'North plot' in level 2 has "
                         "the land id"),
            std::string::npos)
      << run.out;
}

}  // namespace
