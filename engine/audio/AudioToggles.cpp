/*
 * Carries the player's three sound settings between the key-value store, the runtime's audio
 * system and a plain AudioToggles value. At start the stored values are loaded and applied; a
 * later change is clamped once, then applied and stored from that same copy, so what is heard and
 * what is kept agree. Without an audio system a change is still stored.
 */
#include "engine/audio/AudioToggles.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"

namespace engine {
namespace {

// Expects a percentage already within 0..100, which both callers ensure; 40 becomes a gain of 0.4.
void Apply(AudioSystem& audio, const AudioToggles& toggles) {
  audio.SetSoundOn(toggles.soundOn);
  audio.SetMusicOn(toggles.musicOn);
  audio.SetMasterVolume(static_cast<float>(toggles.masterVolumePercent) / 100.0f);
}

}  // namespace

AudioToggles LoadAudioToggles(const KeyValueStore& store) {
  AudioToggles t;
  t.soundOn = store.GetInt(AudioToggles::kSoundOnKey, 1) != 0;
  t.musicOn = store.GetInt(AudioToggles::kMusicOnKey, 1) != 0;
  t.masterVolumePercent = std::clamp(store.GetInt(AudioToggles::kMasterVolumeKey, 100), 0, 100);
  return t;
}

void StoreAudioToggles(KeyValueStore& store, const AudioToggles& toggles) {
  store.SetInt(AudioToggles::kSoundOnKey, toggles.soundOn ? 1 : 0);
  store.SetInt(AudioToggles::kMusicOnKey, toggles.musicOn ? 1 : 0);
  store.SetInt(AudioToggles::kMasterVolumeKey, std::clamp(toggles.masterVolumePercent, 0, 100));
}

AudioToggles CurrentAudioToggles(Runtime& rt) {
  const AudioSystem* audio = AudioSystem::Of(rt);
  if (!audio) return {};
  AudioToggles t;
  t.soundOn = audio->SoundOn();
  t.musicOn = audio->MusicOn();
  // Rounding, not truncating, gives 40 back for a gain of 0.4, which a float cannot hold exactly.
  t.masterVolumePercent = static_cast<int32_t>(std::lround(audio->MasterVolume() * 100));
  return t;
}

void SetAudioToggles(Runtime& rt, const AudioToggles& toggles) {
  AudioToggles clamped = toggles;
  clamped.masterVolumePercent = std::clamp(toggles.masterVolumePercent, 0, 100);
  if (AudioSystem* audio = AudioSystem::Of(rt)) Apply(*audio, clamped);
  StoreAudioToggles(Persistence::Of(rt).Store(), clamped);
}

void ApplyStoredAudioToggles(Runtime& rt) {
  if (AudioSystem* audio = AudioSystem::Of(rt))
    Apply(*audio, LoadAudioToggles(Persistence::Of(rt).Store()));
}

}  // namespace engine
