// The shipped game heard through OpenAL Soft's wave-file backend: level 1
// loaded with the shipped content, every action of play raised the way the
// game raises it, and the recording read back. Each action is followed
// within 100 ms by sound and the stretch before it is quiet; the menu and
// play music are heard, and switching music off fades it out.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "character/PlayerCharacter.h"
#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "economy/DissolvableObject.h"
#include "economy/UnlockableLand.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggDecoder.h"
#include "engine/log/Log.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/testing/SourceTree.h"
#include "engine/testing/TestRuntime.h"
#include "engine/testing/WaveRecording.h"
#include "engine/ui/UiModule.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::testing::RunInRealTime;
using engine::testing::WaveSamples;

// RMS limits for a sound and for silence. The tenfold gap keeps a faint tail from counting as
// heard: a level of 0.01 passes neither check.
constexpr float kHeard = 0.02f;
constexpr float kQuiet = 0.002f;
// The music sits well under the effects.
constexpr float kMusicHeard = 0.008f;

// RMS in 50 ms steps around `at`, for a failure's message.
std::string Profile(const WaveSamples& w, double at) {
  // Fourteen windows: with `at` at 3.0 the first covers 2.50 to 2.55 and the last, step 3, covers
  // 3.15 to 3.20.
  std::string out = "\nRMS from 0.5 s before, in 50 ms steps:";
  for (int step = -10; step < 4; ++step) {
    const double from = at + 0.05 * step;
    out += " " + std::to_string(w.Rms(from, from + 0.05)).substr(0, 6);
  }
  return out;
}

struct Action {
  const char* what;
  std::function<void()> raise;
  // Seconds to let it ring out before the next one (the jingles are long).
  double ringOut = 0.6;
  // Filled in as the action is raised: the recording's time in seconds, used later to find the
  // action in the file.
  double at = 0;
};

// Works in two passes, since the recording is complete only once the device is closed: first play,
// noting MixedSeconds at each point of interest, then measure the file around those times.
TEST(GameAudio, EveryActionOfLevelOneIsHeardAtOnceAndTheMusicFollowsTheScreens) {
  engine::TempFolder folder{"vorn-game-audio"};
  engine::testing::WaveRecording recording(folder.Path());
  // Held by pointer so that the test can end the runtime partway through, before reading the file.
  auto t = std::make_unique<engine::testing::TestRuntime>(1.0f / 60.0f);
  (*t)->AddModule<engine::Persistence>(folder.Path() / "data");
  (*t)->AddModule<engine::PhysicsWorld>();
  (*t)->AddModule<engine::UiModule>();
  // Belongs to the runtime, so this reference is unusable after t.reset(); the times taken from it
  // are copied out before that.
  engine::AudioSystem& audio = (*t)->AddModule<engine::AudioSystem>(
      engine::AudioSystem::Options{engine::testing::ContentRoot()});
  ASSERT_TRUE(audio.HasDevice()) << "the wave backend did not open";
  testing::InstallShippedContent(t->rt());
  (*t)->LoadSceneNow(0);
  t->Frame();
  // Later the last 0.4 s of this stretch is measured, which leaves the music 0.8 s to come in.
  RunInRealTime(*t, 1.2);
  const double menuMusic = audio.MixedSeconds();
  ASSERT_TRUE(testing::TouchToPlay(*t));
  RunInRealTime(*t, 1.2);
  const double playMusic = audio.MixedSeconds();
  // The music stays off for the rest of the test: at a level above 0.008 it would break the quiet
  // check of 0.002 before each action.
  audio.SetMusicOn(false);
  RunInRealTime(*t, 0.6);
  const double musicOff = audio.MixedSeconds();

  engine::Runtime& rt = t->rt();
  auto* hero = rt.FindObjectOfType<PlayerCharacter>();
  GameEvents* events = GameEvents::SceneInstance();
  const GameSettings* settings = AssetAccessor::Settings();
  auto* tree = rt.FindObjectOfType<DissolvableObject>();
  auto* plot = rt.FindObjectOfType<UnlockableLand>();
  ASSERT_TRUE(hero && events && settings && tree && plot);
  const engine::Vec3 near = hero->GetTransform().Position();
  // `near` is captured by value, so objects appear where the hero stood at this point even if he
  // moves later. A null source fails the test but ends just this lambda, since ASSERT returns from
  // the function it is in.
  auto spawn = [&rt, near](const engine::Object* source) {
    ASSERT_NE(source, nullptr);
    rt.Instantiate(*source, near, engine::Quat(1, 0, 0, 0));
  };
  using Paid = ResourceHandInPoint::ResourceType;
  // Many entries invoke an event directly instead of bringing about its cause, so the sound is
  // tested apart from the rules that lead to it.
  std::vector<Action> actions = {
      {"a tree coming apart", [&] { tree->PlayDissolveStartParticleEffects(); }},
      {"a block landing in the backpack", [&] { hero->AddWood(1); }},
      {"a block sold", [&] { hero->onBlockMonetizationStarted.Invoke(nullptr); }},
      {"a coin arriving", [&] { spawn(settings->WorldItemTemplates().Money().Get()); }},
      {"a plot paid", [&] { plot->onResourcePaid.Invoke(Paid::Wood); }},
      {"a plot unlocking", [&] { events->onLandUnlocked.Invoke(); }, 1.0},
      {"a printer taking a block", [&] { hero->onPrinterBlockTransferStarted.Invoke(nullptr); }},
      {"a building completed", [&] { events->onBuildingCompleted.Invoke(); }, 1.0},
      {"a jump", [&] { hero->onJump.Invoke(); }},
      {"the oxygen warning", [&] { spawn(settings->oxygenWarningUI.Get()); }},
      {"an enemy's shot",
       [&] { spawn(rt.GetResources().LoadTemplate("objects/enemy_projectile.json")); }},
      {"an enemy's hit", [&] { events->onOxygenDamageDealt.Invoke(nullptr); }},
      {"the level won", [&] { events->onGameWonStateEntered.Invoke(); }, 2.0},
      {"the lost jingle", [&] { events->onGameLost.Invoke(); }, 2.4},
      {"a splash", [&] { hero->onCharacterDied.Invoke(); }, 1.0},
  };
  for (Action& a : actions) {
    // Read before raising, so that the sound falls after this time. A ring-out of 0.6 s gives it
    // 0.4 s to fade before the next action's 0.2 s quiet window begins.
    a.at = audio.MixedSeconds();
    a.raise();
    RunInRealTime(*t, a.ringOut);
  }
  t.reset();  // closes the device: the recording is complete
  WaveSamples w;
  std::string error;
  ASSERT_TRUE(recording.Read(w, error)) << error;

  EXPECT_GT(w.Rms(menuMusic - 0.4, menuMusic), kMusicHeard) << "menu music";
  EXPECT_GT(w.Rms(playMusic - 0.4, playMusic), kMusicHeard) << "play music";
  EXPECT_LT(w.Rms(musicOff - 0.2, musicOff), kQuiet) << "music switched off";
  for (const Action& a : actions) {
    SCOPED_TRACE(a.what);
    // An action at 5.0 s needs quiet from 4.8 to 5.0 and sound from 5.0 to 5.1.
    EXPECT_LT(w.Rms(a.at - 0.2, a.at), kQuiet) << "quiet before" << Profile(w, a.at);
    EXPECT_GT(w.Rms(a.at, a.at + 0.1), kHeard) << "heard within 100 ms";
  }
  // Logged errors fail the test when they mention audio; others are let pass.
  for (const std::string& line : engine::Log::Errors())
    EXPECT_EQ(line.find("audio"), std::string::npos) << line;
}

// A phone downloads every sound before the first frame.
TEST(GameAudio, TheShippedSoundsDecodeAndStayWithinTheirBudget) {
  // 400 KiB is 409,600 bytes, held in the type that file_size returns.
  constexpr uintmax_t kBudget = uintmax_t{400} * 1024;
  const std::filesystem::path folder =
      std::filesystem::path(engine::testing::ContentRoot()) / "audio";
  uintmax_t total = 0;
  int sounds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Counted before the extension check, so files that are not sounds use up the budget too.
    total += entry.file_size();
    if (entry.path().extension() != ".ogg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const engine::DecodedAudio pcm = engine::DecodeOgg(bytes, error);
    EXPECT_FALSE(pcm.Empty()) << error;
    EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2) << pcm.channels;
    ++sounds;
  }
  // Guards against a wrong or emptied folder, where the loop would check nothing and the test
  // would pass.
  EXPECT_GE(sounds, 15);
  EXPECT_LE(total, kBudget) << "content/audio holds " << total << " bytes";
}

}  // namespace
}  // namespace vorn
