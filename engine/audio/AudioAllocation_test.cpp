// Playing sound allocates nothing on the frame thread: a steady frame with
// music streaming and a burst of one-shot sounds started from components
// makes no heap allocation on the thread that runs the frame. Counted by the
// allocation counter linked into this test binary, on the frame thread only.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/SourceTree.h"
#include "engine/testing/TestRuntime.h"
#include "engine/testing/WaveRecording.h"
#include "engine/testing/alloc/AllocationCounter.h"

namespace engine {
namespace {

// Operator new on the frame thread: the engine's own allocations (the
// sanitizer build cannot count malloc, so neither build does here).
uint64_t NewsOnThisThread() {
  return testing::ThreadAllocations().news;
}

std::shared_ptr<AudioClip> Clip(const char* file, bool loop) {
  auto c = std::make_shared<AudioClip>();
  c->file = file;
  c->loop = loop;
  return c;
}

TEST(AudioAllocation, FramesThatPlaySoundsAndStreamMusicAllocateNothingOnTheFrameThread) {
  TempFolder folder{"vorn-audio-alloc"};
  testing::WaveRecording recording(folder.Path());
  testing::TestRuntime t;
  AudioSystem& audio = t->AddModule<AudioSystem>(
      AudioSystem::Options{testing::SourceDir() + "/engine/audio/testdata"});
  ASSERT_TRUE(audio.HasDevice());
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 8; ++i) {
    AudioSource& s = t->CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = Clip("beep.ogg", false);
    s.pitchRandom = 0.1f;
    s.spatial = i % 2 == 0;
    s.priority = i;
    sources.push_back(&s);
  }
  auto music = Clip("loop_a.ogg", true);
  audio.Prepare(*music, true);
  audio.PlayMusic(music.get(), 0.2f);
  t.Frames(3);  // Awake has prepared every clip
  testing::RunInRealTime(t, 0.3);

  // What the same frames cost without a sound, so only audio is measured.
  auto count = [&](bool play) {
    const uint64_t before = NewsOnThisThread();
    for (int frame = 0; frame < 60; ++frame) {
      // Eight sounds a frame soon outnumber the voices: the pool gives way.
      if (play)
        for (AudioSource* s : sources)
          s->Play();
      t.Frame();
    }
    return NewsOnThisThread() - before;
  };
  // The counter itself counts (this binary's operator new is in use).
  const uint64_t probeBefore = NewsOnThisThread();
  auto probe = std::make_unique<int>(1);
  ASSERT_EQ(NewsOnThisThread() - probeBefore, 1u);

  const uint64_t quiet = count(false);
  EXPECT_EQ(quiet, 0u) << "a frame of this scene allocates without sound too";
  EXPECT_EQ(count(true), quiet);
}

}  // namespace
}  // namespace engine
