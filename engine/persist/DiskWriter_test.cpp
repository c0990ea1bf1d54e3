#include "engine/persist/DiskWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/persist/AtomicFile.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/TempFolder.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string Text(const Result<std::vector<uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(" + bytes.Error() + ")";
}

class DiskWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  // Holds the writer's thread until Release, as a disk that takes its time.
  void Stall(DiskWriter& writer) {
    writer.Post([gate = gate_.get_future().share()] { gate.wait(); });
  }
  void Release() { gate_.set_value(); }

  TempFolder temp;
  std::promise<void> gate_;
};

// While the disk is busy, writes return at once, the store answers with what
// was written and a file queued for writing reads back as queued; once the
// disk is free, everything lands in the order it was made.
TEST_F(DiskWriterTest, WritesReturnAtOnceAndReadsSeeThemBeforeTheDisk) {
  DiskWriter writer;
  KeyValueStore store(writer);
  ASSERT_TRUE(store.Open(temp.Path()));
  const std::filesystem::path land = temp.Path() / "land.dat";
  ASSERT_TRUE(AtomicFile::WriteAtomically(land, Bytes("old")));

  Stall(writer);
  store.SetInt("Level", 4);
  {
    KeyValueStore::Moment moment(store);
    store.SetInt("Money", 61);
    store.SetInt("Wood", 3);
  }
  writer.WriteFile(land, Bytes("first"), "land: ");
  writer.WriteFile(land, Bytes("second"), "land: ");
  EXPECT_EQ(store.GetInt("Level"), 4);
  EXPECT_EQ(store.GetInt("Money"), 61);
  EXPECT_EQ(Text(writer.ReadFile(land)), "second");
  EXPECT_EQ(Text(AtomicFile::ReadFile(land)), "old") << "nothing reached the disk yet";

  Release();
  store.Flush();
  EXPECT_EQ(Text(AtomicFile::ReadFile(land)), "second");
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(temp.Path()));
  EXPECT_EQ(reopened.GetInt("Level"), 4);
  EXPECT_EQ(reopened.GetInt("Money"), 61);
  EXPECT_EQ(reopened.GetInt("Wood"), 3);
  EXPECT_TRUE(Log::Errors().empty());
}

// A job's lines reach the log on the frame's side, never from the writer's
// thread; a failed file write names the file's purpose and the reason.
TEST_F(DiskWriterTest, FailuresAreLoggedOnTheFrameSide) {
  DiskWriter writer;
  Stall(writer);
  writer.WriteFile(temp.Path() / "no-such-folder" / "land.dat", Bytes("x"), "land not saved: ");
  EXPECT_FALSE(Log::Contains("land not saved"));
  Release();
  writer.Drain();
  ASSERT_EQ(Log::Errors().size(), 1u);
  EXPECT_TRUE(Log::Contains("land not saved: cannot create temporary file")) << Log::Errors()[0];
  EXPECT_FALSE(writer.ReadFile(temp.Path() / "no-such-folder" / "land.dat"))
      << "a failed write is no longer read back";
}

// In place (the browser's way, and the benchmark's baseline), a job has run
// when Post returns.
TEST_F(DiskWriterTest, InlineWriterRunsEachJobBeforePostReturns) {
  DiskWriter writer;
  writer.SetInline(true);
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  writer.Post([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, caller);
  const std::filesystem::path file = temp.Path() / "f";
  writer.WriteFile(file, Bytes("now"), "f: ");
  EXPECT_EQ(Text(AtomicFile::ReadFile(file)), "now");
}

}  // namespace
}  // namespace engine
