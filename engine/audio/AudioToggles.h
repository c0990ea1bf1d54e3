#pragma once
// The player's sound toggles: sound on/off, music on/off and a master volume,
// kept in the key-value store under keys of their own (never the progress
// keys) and read at start. The pause screen sets them through SetAudioToggles;
// a change is heard at once and is still there after a restart.

#include <cstdint>
#include <string_view>

namespace engine {

class KeyValueStore;
class Runtime;

struct AudioToggles {
  static constexpr std::string_view kSoundOnKey = "audioSoundOn";
  static constexpr std::string_view kMusicOnKey = "audioMusicOn";
  static constexpr std::string_view kMasterVolumeKey = "audioMasterVolumePercent";

  bool soundOn = true;
  bool musicOn = true;
  int32_t masterVolumePercent = 100;  // 0..100

  bool operator==(const AudioToggles&) const = default;
};

// The stored toggles; a key never written keeps its default and a volume
// outside 0..100 is clamped into it.
AudioToggles LoadAudioToggles(const KeyValueStore& store);
void StoreAudioToggles(KeyValueStore& store, const AudioToggles& toggles);

// The runtime's current toggles (the defaults when it has no audio).
AudioToggles CurrentAudioToggles(Runtime& rt);
// Applies `toggles` to the runtime's audio (when it has some) and keeps them
// in its store.
void SetAudioToggles(Runtime& rt, const AudioToggles& toggles);
// At start: the stored toggles applied to the runtime's audio.
void ApplyStoredAudioToggles(Runtime& rt);

}  // namespace engine
