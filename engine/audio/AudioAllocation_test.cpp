// Playing sound allocates nothing on the frame thread: a steady frame with
// music streaming and a burst of one-shot sounds started from components
// makes no heap allocation on the thread that runs the frame. Counted by an
// operator new of this test binary that tallies the frame thread only while
// a test asks it to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/SourceTree.h"
#include "engine/testing/TestRuntime.h"
#include "engine/testing/WaveRecording.h"

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
}  // namespace

// NOLINTBEGIN(cppcoreguidelines-owning-memory): the allocator itself
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every form is replaced, so no allocation meets a delete of another family
// (the address sanitizer would call that a mismatch).
void* operator new(std::size_t n) {
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (t_counting) ++t_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
  return operator new(n, tag);
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (t_counting) ++t_allocations;
  const auto align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
// NOLINTEND(cppcoreguidelines-owning-memory)

namespace engine {
namespace {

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
    t_allocations = 0;
    t_counting = true;
    for (int frame = 0; frame < 60; ++frame) {
      // Eight sounds a frame soon outnumber the voices: the pool gives way.
      if (play)
        for (AudioSource* s : sources)
          s->Play();
      t.Frame();
    }
    t_counting = false;
    return t_allocations;
  };
  // The counter itself counts (this binary's operator new is in use).
  t_allocations = 0;
  t_counting = true;
  auto probe = std::make_unique<int>(1);
  t_counting = false;
  ASSERT_EQ(t_allocations, 1);

  const long quiet = count(false);
  EXPECT_EQ(quiet, 0) << "a frame of this scene allocates without sound too";
  EXPECT_EQ(count(true), quiet);
}

}  // namespace
}  // namespace engine
