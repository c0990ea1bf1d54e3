#include "ui/PlayerSettings.h"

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
  s.vibrationOn = store.GetInt(PlayerSettings::kVibrationKey, 1) != 0;
  s.leftHanded = store.GetInt(PlayerSettings::kLeftHandedKey, 0) != 0;
  return s;
}

void SetPlayerSettings(engine::Runtime& rt, const PlayerSettings& settings) {
  engine::KeyValueStore& store = engine::Persistence::Of(rt).Store();
  store.SetInt(PlayerSettings::kVibrationKey, settings.vibrationOn ? 1 : 0);
  store.SetInt(PlayerSettings::kLeftHandedKey, settings.leftHanded ? 1 : 0);
  // The audio toggles keep their own keys (and the volume) when applied.
  ApplyPlayerSettings(rt, settings);
}

void ApplyPlayerSettings(engine::Runtime& rt, const PlayerSettings& settings) {
  engine::AudioToggles audio = engine::LoadAudioToggles(engine::Persistence::Of(rt).Store());
  audio.soundOn = settings.soundOn;
  audio.musicOn = settings.musicOn;
  engine::SetAudioToggles(rt, audio);
  ApplyVibrationSetting(rt, settings.vibrationOn);
  rt.ForEachOfType<HandedLayout>(
      [&settings](HandedLayout& layout) { layout.SetLeftHanded(settings.leftHanded); });
}

void ApplyVibrationSetting(engine::Runtime&, bool) {
  // Nothing vibrates yet: the haptics layer's enable flag is set here.
}

}  // namespace vorn
