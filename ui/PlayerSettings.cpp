/*
 * Moves four flags between the key-value store, a plain struct and the running systems. Loading
 * builds the struct from the store; setting writes it back and then applies it; applying pushes it
 * to audio, haptics and HUD layouts without touching the store.
 */
#include "ui/PlayerSettings.h"

#include "engine/app/haptics/Haptics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioToggles.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"
#include "engine/scene/Runtime.h"
#include "ui/HandedLayout.h"

namespace vorn {

PlayerSettings LoadPlayerSettings(engine::Runtime& rt) {
  const engine::KeyValueStore& store = engine::Persistence::Of(rt).Store();
  const engine::AudioToggles audio = engine::LoadAudioToggles(store);
  PlayerSettings s;
  s.soundOn = audio.soundOn;
  s.musicOn = audio.musicOn;
  // The fallbacks 1 and 0 repeat the struct's own defaults and must change with them, because this
  // load overwrites both fields. Any stored value but 0 reads as on.
  s.vibrationOn = store.GetInt(PlayerSettings::kVibrationKey, 1) != 0;
  s.leftHanded = store.GetInt(PlayerSettings::kLeftHandedKey, 0) != 0;
  return s;
}

void SetPlayerSettings(engine::Runtime& rt, const PlayerSettings& settings) {
  engine::KeyValueStore& store = engine::Persistence::Of(rt).Store();
  store.SetInt(PlayerSettings::kVibrationKey, settings.vibrationOn ? 1 : 0);
  store.SetInt(PlayerSettings::kLeftHandedKey, settings.leftHanded ? 1 : 0);
  // Sound and music under the audio toggles' own keys, beside the volume.
  engine::AudioToggles audio = engine::LoadAudioToggles(store);
  // Only these two flags are replaced in the toggles just loaded; whatever else they hold goes
  // back as it was read.
  audio.soundOn = settings.soundOn;
  audio.musicOn = settings.musicOn;
  engine::StoreAudioToggles(store, audio);
  ApplyPlayerSettings(rt, settings);
}

void ApplyPlayerSettings(engine::Runtime& rt, const PlayerSettings& settings) {
  // A runtime without an audio system skips this part, and the rest still takes effect.
  if (engine::AudioSystem* audio = engine::AudioSystem::Of(rt)) {
    audio->SetSoundOn(settings.soundOn);
    audio->SetMusicOn(settings.musicOn);
  }
  ApplyVibrationSetting(rt, settings.vibrationOn);
  rt.ForEachOfType<HandedLayout>(
      [&settings](HandedLayout& layout) { layout.SetLeftHanded(settings.leftHanded); });
}

void ApplyVibrationSetting(engine::Runtime& rt, bool on) {
  if (engine::Haptics* haptics = engine::Haptics::Of(rt)) haptics->SetEnabled(on);
}

}  // namespace vorn
