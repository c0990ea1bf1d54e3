#pragma once
// The player's own settings: sound, music, vibration and the hand the HUD is
// laid out for. Each lives in the key-value store under a key of its own
// (sound and music under the audio toggles' keys, engine/audio/AudioToggles.h),
// never beside the progress, and is read at start.
//
// SetPlayerSettings is the one place a change is kept and takes effect;
// ApplyPlayerSettings is the same without the store, for the start of a scene.

#include <string_view>

namespace engine {
class Runtime;
}

namespace vorn {

struct PlayerSettings {
  static constexpr std::string_view kVibrationKey = "SettingVibration";
  static constexpr std::string_view kLeftHandedKey = "SettingLeftHanded";

  bool soundOn = true;
  bool musicOn = true;
  bool vibrationOn = true;
  bool leftHanded = false;

  bool operator==(const PlayerSettings&) const = default;
};

// The stored settings; a key never written keeps its default.
PlayerSettings LoadPlayerSettings(engine::Runtime& rt);
// Keeps `settings` in the store and applies them.
void SetPlayerSettings(engine::Runtime& rt, const PlayerSettings& settings);
// Sound and music to the audio, vibration to the haptics, the hand to every
// mirrored HUD layout in the scene (a layout not yet awake reads the store).
void ApplyPlayerSettings(engine::Runtime& rt, const PlayerSettings& settings);
// Where vibration is switched on and off: the haptics layer's enable flag
// (engine/app/haptics/Haptics.h), when the runtime has one.
void ApplyVibrationSetting(engine::Runtime& rt, bool on);

}  // namespace vorn
