/*
 * Carries each toggle press through one round trip: load the stored settings, flip one flag, store
 * and apply the result, then redraw the labels from that same copy. The component caches no
 * settings, so a press starts from what the store holds, and enabling the screen reads the store
 * afresh.
 */
#include "ui/PauseScreenUI.h"

#include "engine/scene/Runtime.h"
#include "ui/PlayerSettings.h"

#ifndef VORN_VERSION
#define VORN_VERSION "0.0.0"
#endif

namespace vorn {
namespace {

// A label that is not assigned is skipped, so a screen may carry only some of them.
void Show(const engine::Ref<engine::UiLabel>& label, const std::string& text) {
  if (engine::UiLabel* l = label.Get()) l->text = text;
}

std::string OnOff(const char* what, bool on) {
  return std::string(what) + (on ? ": ON" : ": OFF");
}

}  // namespace

std::string_view PauseScreenUI::GameVersion() {
  return VORN_VERSION;
}

void PauseScreenUI::OnEnable() {
  ShowSettings(LoadPlayerSettings(GetRuntime()));
  Show(versionLabel, "VERSION " + std::string(GameVersion()));
}

void PauseScreenUI::ToggleSound() {
  Change(&PlayerSettings::soundOn);
}
void PauseScreenUI::ToggleMusic() {
  Change(&PlayerSettings::musicOn);
}
void PauseScreenUI::ToggleVibration() {
  Change(&PlayerSettings::vibrationOn);
}
void PauseScreenUI::ToggleLeftHanded() {
  Change(&PlayerSettings::leftHanded);
}

// The member pointer picks the flag, so the four toggles share this path. The whole struct is
// written back, the other three flags as loaded.
void PauseScreenUI::Change(bool PlayerSettings::*setting) {
  PlayerSettings settings = LoadPlayerSettings(GetRuntime());
  settings.*setting = !(settings.*setting);
  SetPlayerSettings(GetRuntime(), settings);
  ShowSettings(settings);
}

void PauseScreenUI::ShowSettings(const PlayerSettings& settings) {
  Show(soundLabel, OnOff("SOUND", settings.soundOn));
  Show(musicLabel, OnOff("MUSIC", settings.musicOn));
  Show(vibrationLabel, OnOff("VIBRATION", settings.vibrationOn));
  Show(handLabel, settings.leftHanded ? "HAND: LEFT" : "HAND: RIGHT");
}

}  // namespace vorn
