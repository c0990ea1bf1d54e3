/*
 * Checks that the toggles take effect at once, survive a restart and come back within range
 * whatever the store holds. A GameRun stands for one run of the game; destroying it and building
 * another on the same folder is the restart. The audio system has no device here but still keeps
 * its settings, and those are what the tests read.
 */
#include "engine/audio/AudioToggles.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

// A game run on `folder`: its store there and a silent audio system.
struct GameRun {
  explicit GameRun(const std::filesystem::path& folder) {
    t->AddModule<Persistence>(folder);
    audio = &t->AddModule<AudioSystem>(AudioSystem::Options{"content", false});
  }
  // Owns the module that `audio` points to, so the pointer is good only while this runtime lives.
  testing::TestRuntime t;
  AudioSystem* audio = nullptr;
};

TEST(AudioToggles, TheTogglesTheyChoseAreInForceAtOnceAndAfterARestart) {
  TempFolder folder;
  // Sound and volume differ from their defaults, so reading them back cannot be mistaken for a
  // fresh start.
  const AudioToggles chosen{false, true, 40};
  {
    GameRun first(folder.Path());
    ApplyStoredAudioToggles(first.t.rt());
    EXPECT_EQ(CurrentAudioToggles(first.t.rt()), AudioToggles{}) << "a first start: all on, full";
    SetAudioToggles(first.t.rt(), chosen);
    EXPECT_FALSE(first.audio->SoundOn());
    EXPECT_FLOAT_EQ(first.audio->MasterVolume(), 0.4f);
    // Keys of their own: nothing else in the store was written.
    EXPECT_EQ(Persistence::Of(first.t.rt()).Store().Count(), 3u);
  }
  GameRun second(folder.Path());
  // A new audio system starts from the defaults; the stored values reach it only through
  // ApplyStoredAudioToggles.
  EXPECT_EQ(CurrentAudioToggles(second.t.rt()), AudioToggles{}) << "not yet read";
  ApplyStoredAudioToggles(second.t.rt());
  EXPECT_EQ(CurrentAudioToggles(second.t.rt()), chosen);
}

TEST(AudioToggles, StoredValuesAreReadSafely) {
  struct Row {
    const char* what;
    // An empty optional leaves its key unwritten, which is a different case from a stored 0.
    std::optional<int32_t> sound, music, volume;
    AudioToggles expected;
  };
  const std::vector<Row> rows = {
      {"nothing stored", {}, {}, {}, {true, true, 100}},
      {"all off", 0, 0, 0, {false, false, 0}},
      {"any non-zero is on", 7, -1, 55, {true, true, 55}},
      {"a volume above the top", 1, 1, 250, {true, true, 100}},
      {"a volume below zero", 1, 1, -5, {true, true, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    KeyValueStore store;
    store.Open(folder.Path());
    if (row.sound) store.SetInt(AudioToggles::kSoundOnKey, *row.sound);
    if (row.music) store.SetInt(AudioToggles::kMusicOnKey, *row.music);
    if (row.volume) store.SetInt(AudioToggles::kMasterVolumeKey, *row.volume);
    EXPECT_EQ(LoadAudioToggles(store), row.expected);
  }
}

TEST(AudioToggles, AVolumeOutOfRangeIsClampedBeforeItIsKept) {
  TempFolder folder;
  GameRun run(folder.Path());
  SetAudioToggles(run.t.rt(), {true, true, 180});
  // Reads the store directly, because LoadAudioToggles clamps too and would hide a stored 180.
  EXPECT_EQ(Persistence::Of(run.t.rt()).Store().GetInt(AudioToggles::kMasterVolumeKey), 100);
  EXPECT_FLOAT_EQ(run.audio->MasterVolume(), 1.0f);
}

}  // namespace
}  // namespace engine
