/*
 * Checks atomic writes and bounded reads against a real temporary folder. Ordinary cases cover
 * replacing, empty files and error codes. The last test kills a writing child process again and
 * again and reads the target after each kill; files filled with a single repeated byte make a mix
 * of two versions visible.
 */
#include "engine/persist/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "engine/persist/TempFolder.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Version n: 64 KiB of the byte n, so a torn file shows as mixed or short.
constexpr size_t kVersionSize = size_t{64} * 1024;

std::vector<uint8_t> Version(uint8_t n) {
  return std::vector<uint8_t>(kVersionSize, n);
}

// Accepts any version number, since the reader cannot know how far the killed writer got. The size
// check comes first, so bytes[0] exists.
bool IsWholeVersion(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != kVersionSize) return false;
  for (uint8_t b : bytes) {
    if (b != bytes[0]) return false;
  }
  return true;
}

TEST(AtomicFile, WriteReplacesAndReadsBack) {
  TempFolder temp;
  std::filesystem::path path = temp.Path() / "save.dat";
  ASSERT_TRUE(AtomicFile::WriteAtomically(path, Bytes("first version")).Ok());
  ASSERT_TRUE(AtomicFile::WriteAtomically(path, Bytes("second")).Ok());
  // An empty span must still create a file, of length zero.
  ASSERT_TRUE(AtomicFile::WriteAtomically(temp.Path() / "empty.dat", {}).Ok());

  Result<std::vector<uint8_t>> read = AtomicFile::ReadFile(path);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(*read, Bytes("second"));
  EXPECT_TRUE(AtomicFile::ReadFile(temp.Path() / "empty.dat")->empty());
  // Only the two targets: no temporary files left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST(AtomicFile, FailuresAreErrorResults) {
  TempFolder temp;
  Result<std::vector<uint8_t>> missing = AtomicFile::ReadFile(temp.Path() / "missing");
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.ErrorCode(), ENOENT);
  EXPECT_NE(missing.Error().find("missing"), std::string::npos);

  ASSERT_TRUE(AtomicFile::WriteAtomically(temp.Path() / "big", Version(1)).Ok());
  // The file has 65536 bytes, so the limit of 1000 refuses it by its size.
  EXPECT_EQ(AtomicFile::ReadFile(temp.Path() / "big", 1000).ErrorCode(), EFBIG);
  EXPECT_FALSE(AtomicFile::ReadFile(temp.Path()).Ok());  // a folder

  // The parent folder does not exist, so creating the temporary file beside the target already
  // fails.
  Result<void> noFolder = AtomicFile::WriteAtomically(temp.Path() / "no" / "file", Bytes("x"));
  EXPECT_FALSE(noFolder.Ok());
  EXPECT_EQ(noFolder.ErrorCode(), ENOENT);
}

// A writer killed at a random moment leaves the old file or the new one.
TEST(AtomicFile, KilledWriterLeavesAWholeVersion) {
  TempFolder temp;
  std::filesystem::path path = temp.Path() / "save.dat";
  ASSERT_TRUE(AtomicFile::WriteAtomically(path, Version(0)).Ok());
  // A fixed seed gives the same sequence of delays in every run, though the moment each kill lands
  // still varies.
  std::mt19937 random(1234);
  int changed = 0;
  uint8_t last = 0;
  for (int round = 0; round < 25; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the parent's checks. The
      // counter wraps from 255 to 0, which is still a valid version.
      for (uint8_t n = 1;; ++n)
        AtomicFile::WriteAtomically(path, Version(n));
    }
    // Between 500 and 5499 microseconds, so that kills land at different stages of a write.
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 5000));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing writes to the file during the read below.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Result<std::vector<uint8_t>> read = AtomicFile::ReadFile(path);
    ASSERT_TRUE(read.Ok()) << read.Error();
    ASSERT_TRUE(IsWholeVersion(*read))
        << "round " << round << ": torn file of " << read->size() << " bytes";
    // Counts the rounds whose version differs from the one before. If every kill came before the
    // first rename, the file would keep version 0 and pass the checks above without testing
    // anything.
    changed += (*read)[0] != last;
    last = (*read)[0];
  }
  EXPECT_GT(changed, 0) << "the writer never got a version out; the test proves nothing";
}

}  // namespace
}  // namespace engine
