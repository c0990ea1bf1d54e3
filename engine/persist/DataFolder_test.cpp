/*
 * Tests how the folder is chosen and made. DefaultPath gets its two values as arguments, so that
 * test does not depend on the machine's environment, while the Ensure tests work on real temporary
 * folders.
 */
#include "engine/persist/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/persist/TempFolder.h"

namespace engine {
namespace {

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/vorn"},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/vorn"},  // relative is ignored
      {"", "/home/ann", "/home/ann/.local/share/vorn"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataFolder::DefaultPath(c.xdg, c.home), std::filesystem::path(c.expected))
        << "xdg='" << c.xdg << "' home='" << c.home << "'";
  }
}

TEST(DataFolder, OverrideIsCreatedWithItsParents) {
  TempFolder temp;
  DataFolder folder;
  std::filesystem::path wanted = temp.Path() / "a" / "b";
  folder.SetOverride(wanted);
  EXPECT_EQ(folder.Path(), wanted);

  Result<std::filesystem::path> ensured = folder.Ensure();
  ASSERT_TRUE(ensured.Ok()) << ensured.Error();
  EXPECT_EQ(*ensured, wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));

  // The default differs from machine to machine, so the test can only say that the old override is
  // gone.
  folder.SetOverride({});
  EXPECT_NE(folder.Path(), wanted);
}

TEST(DataFolder, FolderThatCannotBeMadeIsAnErrorLine) {
  TempFolder temp;
  // A regular file as the parent makes creation fail whatever the user's permissions, even for
  // root.
  std::ofstream(temp.Path() / "file") << "x";
  DataFolder folder;
  folder.SetOverride(temp.Path() / "file" / "vorn");
  Log::Clear();

  Result<std::filesystem::path> ensured = folder.Ensure();
  EXPECT_FALSE(ensured.Ok());
  EXPECT_TRUE(Log::Contains("data folder: cannot create"));
}

}  // namespace
}  // namespace engine
