/*
 * Plays real clips through the audio system into a wave file and judges the result by the loudness
 * of the recorded samples; the last case runs with no device. The recorded cases note MixedSeconds
 * at the moments that matter, let the scene run on, and call Finish, which closes the device. Only
 * then can the samples be read, so the checks on loudness come at the end, in windows placed
 * around the noted times.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/SourceTree.h"
#include "engine/testing/TestRuntime.h"
#include "engine/testing/WaveRecording.h"

namespace engine {
namespace {

using testing::WaveRecording;
using testing::WaveSamples;

// Louder than this is "heard"; a quiet stretch stays below kQuiet.
constexpr float kHeard = 0.02f;
// Ten times below kHeard: a level between the two, such as a half-finished fade, passes neither
// check.
constexpr float kQuiet = 0.002f;

std::string TestData() {
  return testing::SourceDir() + "/engine/audio/testdata";
}

std::shared_ptr<AudioClip> Clip(const std::string& file, bool loop = false) {
  auto c = std::make_shared<AudioClip>();
  c->file = file;
  c->loop = loop;
  return c;
}

// A runtime with the audio system rendering to a wave file, stepped at the
// wall clock's pace (the wave backend mixes in real time).
class WaveScene {
 public:
  // Members are built in declaration order, so the recording is set up on the folder before the
  // runtime exists and before the audio module is added to it.
  WaveScene() : recording_(folder_.Path()), t_(std::make_unique<testing::TestRuntime>()) {
    audio_ = &t_->rt().AddModule<AudioSystem>(AudioSystem::Options{TestData()});
  }
  AudioSystem& Audio() { return *audio_; }
  Runtime& Rt() { return t_->rt(); }
  void Run(double seconds) { testing::RunInRealTime(*t_, seconds); }
  // Closes the device (the file is complete then) and reads what it mixed.
  WaveSamples Finish() {
    // The runtime goes here and its audio module with it, so Audio() and Rt() must not be used
    // after Finish; the tests carry on with the times they noted.
    t_.reset();
    WaveSamples w;
    std::string error;
    EXPECT_TRUE(recording_.Read(w, error)) << error;
    return w;
  }

 private:
  // Declared first so it is destroyed last, after the runtime and the recording that use the
  // folder.
  TempFolder folder_{"vorn-audio"};
  WaveRecording recording_;
  std::unique_ptr<testing::TestRuntime> t_;
  AudioSystem* audio_ = nullptr;
};

TEST(AudioSystem, APlayedClipIsHeardAtOnceUnlessMutedOrSoundIsOff) {
  WaveScene scene;
  AudioSystem& audio = scene.Audio();
  ASSERT_TRUE(audio.HasDevice()) << "the wave backend did not open";
  ASSERT_GE(audio.MixedSeconds(), 0);
  auto beep = Clip("beep.ogg");
  audio.Prepare(*beep);
  // A file that is not there: one error line, however often it is named.
  auto missing = Clip("missing.ogg");
  audio.Prepare(*missing);
  audio.Prepare(*missing);
  EXPECT_EQ(Log::Errors().size(), 1u);
  EXPECT_TRUE(Log::Contains("content/missing.ogg"));
  EXPECT_LT(audio.Play(*missing, {}).voice, 0);

  struct Row {
    const char* what;
    // Called with true to put the row's condition in force and with false to undo it, so that no
    // row affects the next.
    void (*set)(AudioSystem&, bool);
    bool heard;
    double at = 0;
  };
  std::vector<Row> rows = {
      {"plain", [](AudioSystem&, bool) {}, true},
      {"muted", [](AudioSystem& a, bool on) { a.SetMuted(on); }, false},
      {"sound off", [](AudioSystem& a, bool on) { a.SetSoundOn(!on); }, false},
      {"master volume 0", [](AudioSystem& a, bool on) { a.SetMasterVolume(on ? 0.0f : 1.0f); },
       false},
  };
  // The condition is set before the clip starts, and the 0.3 s run in between records the silent
  // lead-in that is checked later.
  for (Row& row : rows) {
    row.set(audio, true);
    scene.Run(0.3);
    row.at = audio.MixedSeconds();
    audio.Play(*beep, {});
    scene.Run(0.3);
    // Stopping comes before the condition is undone; otherwise a beep still playing under mute
    // could become audible in the next row's lead-in.
    audio.StopAllSounds();
    row.set(audio, false);
  }
  const WaveSamples w = scene.Finish();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The lead-in lasts about 0.3 s, so this window leaves some 50 ms after the previous row's
    // stop and 20 ms before the clip starts.
    EXPECT_LT(w.Rms(row.at - 0.25, row.at - 0.02), kQuiet);
    // Only the first tenth of a second counts, so a clip that starts late fails as surely as one
    // that is silent.
    const float rms = w.Rms(row.at, row.at + 0.1);
    if (row.heard) {
      EXPECT_GT(rms, kHeard);
    } else {
      EXPECT_LT(rms, kQuiet);
    }
  }
}

// Nominal timeline: the first loop starts at 0 s, the second replaces it at 1 s, the duck comes at
// 2 s, the fade to silence at 3 s, and the recording ends at 3.5 s.
TEST(AudioSystem, MusicCrossfadesAndDucksWithoutAClick) {
  WaveScene scene;
  AudioSystem& audio = scene.Audio();
  ASSERT_TRUE(audio.HasDevice());
  auto a = Clip("loop_a.ogg", true);
  auto b = Clip("loop_b.ogg", true);
  audio.Prepare(*a, true);
  audio.Prepare(*b, true);

  audio.PlayMusic(a.get(), 0.3f);
  scene.Run(1.0);
  const double crossfade = audio.MixedSeconds();
  audio.PlayMusic(b.get(), 0.3f);
  scene.Run(1.0);
  const double duck = audio.MixedSeconds();
  // No later call lifts the duck. The level must be down 0.2 s after this and back up by about 0.7
  // s, where the window before `silence` begins.
  audio.DuckMusic(0.5f);
  scene.Run(1.0);
  const double silence = audio.MixedSeconds();
  audio.PlayMusic(nullptr, 0.2f);
  scene.Run(0.5);
  const WaveSamples w = scene.Finish();

  EXPECT_GT(w.Rms(crossfade - 0.5, crossfade), kHeard);
  EXPECT_GT(w.Rms(crossfade + 0.5, duck), kHeard);
  // Ducked, then back.
  const float ducked = w.Rms(duck + 0.2, duck + 0.45);
  EXPECT_LT(ducked, 0.6f * w.Rms(duck - 0.4, duck - 0.1));
  EXPECT_GT(w.Rms(silence - 0.3, silence), 1.5f * ducked);
  // The fade takes 0.2 s, so the check starts 0.15 s after its nominal end.
  EXPECT_LT(w.Rms(silence + 0.35, silence + 0.5), kQuiet);
  // The loops' own largest step is below 0.05; a cut would jump by the
  // amplitude (about 0.4).
  EXPECT_LT(w.MaxStep(0, w.Seconds()), 0.1f);
}

TEST(AudioSystem, BackgroundingHoldsTheMusicAndComingBackResumesIt) {
  WaveScene scene;
  AudioSystem& audio = scene.Audio();
  ASSERT_TRUE(audio.HasDevice());
  auto a = Clip("loop_a.ogg", true);
  audio.Prepare(*a, true);
  audio.PlayMusic(a.get(), 0);
  scene.Run(0.5);
  scene.Rt().SetApplicationPaused(true);  // through the runtime, as the window does
  const double paused = audio.MixedSeconds();
  EXPECT_TRUE(audio.Paused());
  // No frames are stepped here, only wall time passes. The mixed time must still advance by about
  // 0.5 s, as the quiet window below lies between the two readings.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  scene.Rt().SetApplicationPaused(false);
  const double resumed = audio.MixedSeconds();
  scene.Run(0.5);
  const WaveSamples w = scene.Finish();
  EXPECT_GT(w.Rms(paused - 0.3, paused - 0.05), kHeard);
  EXPECT_LT(w.Rms(paused + 0.1, resumed - 0.05), kQuiet);
  EXPECT_GT(w.Rms(resumed + 0.1, resumed + 0.4), kHeard);
}

TEST(AudioSystem, WithoutADeviceEverySourceAndCueIsSilentAndNothingFails) {
  testing::TestRuntime t;
  AudioSystem& audio = t->AddModule<AudioSystem>(AudioSystem::Options{TestData(), false});
  EXPECT_FALSE(audio.HasDevice());
  Object& o = t->CreateObject("Speaker");
  AudioSource& source = o.AddComponent<AudioSource>();
  source.clip = Clip("beep.ogg");
  source.Play();
  // A negative voice is the normal answer for a sound that was not played, the same as for the
  // missing file above.
  EXPECT_LT(audio.Play(*source.clip, {}).voice, 0);
  audio.PlayMusic(source.clip.get(), 1);
  // Stepping frames lets the source and the music request go through their updates before the
  // error log is checked.
  t.Frames(3);
  EXPECT_TRUE(Log::Errors().empty());
}

}  // namespace
}  // namespace engine
