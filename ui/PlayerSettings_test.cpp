/*
 * Checks the settings from a toggle press to the store, the audio and haptics, the pause labels
 * and the mirrored HUD. A GameRun is one session on a given folder, so two of them in turn on the
 * same folder act as a restart. The tests drive the real pause screen and layout components and
 * compare against tables of expected results.
 */
#include "ui/PlayerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/app/haptics/Haptics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "ui/HandedLayout.h"
#include "ui/PauseScreenUI.h"

namespace vorn {
namespace {

// A run of the game on `folder`: its store there and a silent audio system.
struct GameRun {
  // The modules are added before a test creates its objects, since the components under test reach
  // the store, audio and haptics through the runtime. The runtime keeps the modules; the two
  // pointers are only for looking at them.
  explicit GameRun(const std::filesystem::path& folder) {
    t->AddModule<engine::Persistence>(folder);
    audio = &t->AddModule<engine::AudioSystem>(engine::AudioSystem::Options{"content", false});
    haptics = &t->AddModule<engine::Haptics>();
    t->AddModule<engine::UiModule>();
  }
  engine::KeyValueStore& Store() { return engine::Persistence::Of(t.rt()).Store(); }
  engine::testing::TestRuntime t;
  engine::AudioSystem* audio = nullptr;
  engine::Haptics* haptics = nullptr;
};

// Each row starts from an empty folder and flips one toggle, so a toggle wired to the wrong flag
// or key shows up as a mismatch in the whole struct.
TEST(PlayerSettings, EachToggleIsKeptUnderItsOwnKeyAndReadAgainAfterARestart) {
  struct Row {
    const char* toggle;
    void (PauseScreenUI::*flip)();
    PlayerSettings expected;
  };
  // The expected values run sound, music, vibration, left-handed. Each row is the defaults {true,
  // true, true, false} with exactly one flag turned over.
  const std::vector<Row> rows = {
      {"sound", &PauseScreenUI::ToggleSound, {false, true, true, false}},
      {"music", &PauseScreenUI::ToggleMusic, {true, false, true, false}},
      {"vibration", &PauseScreenUI::ToggleVibration, {true, true, false, false}},
      {"hand", &PauseScreenUI::ToggleLeftHanded, {true, true, true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.toggle);
    engine::TempFolder folder;
    {
      // This run lives in an inner block, so it is gone before the second opens the folder. What
      // the second reads can then only come from what was kept there.
      GameRun first(folder.Path());
      EXPECT_EQ(LoadPlayerSettings(first.t.rt()), PlayerSettings{}) << "a first start";
      // The screen has no labels here; the toggles work without them.
      auto& screen = first.t->CreateObject("PauseScreen").AddComponent<PauseScreenUI>();
      (screen.*row.flip)();
      EXPECT_EQ(first.audio->SoundOn(), row.expected.soundOn) << "heard at once";
      EXPECT_EQ(first.audio->MusicOn(), row.expected.musicOn);
      EXPECT_EQ(first.haptics->Enabled(), row.expected.vibrationOn);
      // The progress keys are never touched.
      EXPECT_FALSE(first.Store().HasKey("CurrentLevel"));
    }
    GameRun second(folder.Path());
    // Compared before the settings are applied, so this checks loading alone; the checks after it
    // cover applying.
    EXPECT_EQ(LoadPlayerSettings(second.t.rt()), row.expected);
    // At start, as the app does: in force before anything is heard or felt.
    ApplyPlayerSettings(second.t.rt(), LoadPlayerSettings(second.t.rt()));
    EXPECT_EQ(second.audio->SoundOn(), row.expected.soundOn);
    EXPECT_EQ(second.audio->MusicOn(), row.expected.musicOn);
    EXPECT_EQ(second.haptics->Enabled(), row.expected.vibrationOn);
  }
}

TEST(PlayerSettings, TheToggleLabelsShowTheStateAndTheScreenShowsTheVersion) {
  engine::TempFolder folder;
  GameRun run(folder.Path());
  engine::Object& o = run.t->CreateObject("PauseScreen");
  // Kept inactive while the labels and the stored hand are set up, because enabling the screen
  // reads the store and fills the labels in one go.
  o.SetActive(false);
  auto& screen = o.AddComponent<PauseScreenUI>();
  auto label = [&](const char* name) {
    return &run.t->CreateObject(name).AddComponent<engine::UiLabel>();
  };
  screen.soundLabel = label("Sound");
  screen.handLabel = label("Hand");
  screen.versionLabel = label("Version");
  // Written straight to the store, past SetPlayerSettings, so "HAND: LEFT" below proves that
  // enabling the screen reads the stored value and does not just show the default.
  run.Store().SetInt(PlayerSettings::kLeftHandedKey, 1);
  o.SetActive(true);
  EXPECT_EQ(screen.soundLabel->text, "SOUND: ON");
  EXPECT_EQ(screen.handLabel->text, "HAND: LEFT");
  EXPECT_EQ(screen.versionLabel->text, "VERSION " + std::string(PauseScreenUI::GameVersion()));
  EXPECT_FALSE(PauseScreenUI::GameVersion().empty());
  // The two flags start from opposite states, sound on and left hand on, so both label texts of
  // each are seen.
  screen.ToggleSound();
  screen.ToggleLeftHanded();
  EXPECT_EQ(screen.soundLabel->text, "SOUND: OFF");
  EXPECT_EQ(screen.handLabel->text, "HAND: RIGHT");
}

// A button in the top-right corner and one at the right edge's middle, as the
// HUD's are, laid out on a 540 x 960 screen for each hand.
TEST(PlayerSettings, ALeftHandMirrorsTheListedButtonsAndTheRightHandPutsThemBack) {
  engine::TempFolder folder;
  GameRun run(folder.Path());
  engine::Object& canvas = run.t->CreateObject("UI");
  canvas.AddComponent<engine::Canvas>().referenceResolution = {540, 960};
  canvas.AddComponent<engine::UiRect>();
  engine::Object& hud = canvas.AddChild("GameScreen");
  hud.SetActive(false);
  auto addButton = [&](const char* name, engine::Vec2 anchor, engine::Vec2 pivot,
                       engine::Vec3 offset) {
    auto& rect = hud.AddChild(name).AddComponent<engine::UiRect>();
    // With both anchors on one point the rectangle does not stretch, so sizeDelta is its plain
    // size.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.anchoredPosition = offset;
    rect.sizeDelta = {76, 76};
    return &rect;
  };
  engine::UiRect* corner = addButton("Pause", {1, 1}, {1, 1}, {-14, -140, 0});
  // Centred vertically on its anchor: 0.45 * 960 = 432, less half of 76, gives y 394. Its x is 540
  // - 20 - 76 = 444, or 20 when mirrored.
  engine::UiRect* edge = addButton("Interact", {1, 0.45f}, {1, 0.5f}, {-20, 0, 0});
  auto& layout = hud.AddComponent<HandedLayout>();
  layout.mirrored = {corner, edge};
  run.Store().SetInt(PlayerSettings::kLeftHandedKey, 1);
  hud.SetActive(true);  // the stored hand is read when the HUD first shows
  struct Row {
    bool leftHanded;
    engine::ScreenRect corner, edge;
  };
  // Left, right and left again: the third row must equal the first, which fails if mirroring
  // drifts or builds on an earlier result.
  const std::vector<Row> rows = {
      {true, {14, 744, 76, 76}, {20, 394, 76, 76}},
      {false, {450, 744, 76, 76}, {444, 394, 76, 76}},
      {true, {14, 744, 76, 76}, {20, 394, 76, 76}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.leftHanded ? "left" : "right");
    // The first row matches the hand read from the store, so it makes no change and tests that
    // path. The later rows switch the live layout through SetPlayerSettings.
    if (row.leftHanded != layout.LeftHanded()) {
      PlayerSettings settings = LoadPlayerSettings(run.t.rt());
      settings.leftHanded = row.leftHanded;
      SetPlayerSettings(run.t.rt(), settings);
    }
    run.t.Frame();
    // Lays out explicitly, so the rectangles read next reflect the hand just set.
    run.t->GetModule<engine::UiModule>()->LayOut(run.t.rt());
    EXPECT_EQ(corner->Rect(), row.corner);
    EXPECT_EQ(edge->Rect(), row.edge);
  }
}

}  // namespace
}  // namespace vorn
