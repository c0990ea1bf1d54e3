#pragma once
// Plays a clip: straight to the ears (2D) or from this object's position
// (spatial), at a volume and a pitch that may vary at random by up to
// pitchRandom either way. Content calls Play from authored listeners, e.g.
//   {"target": "Game/Audio/Coin", "component": "AudioSource", "method": "Play"}
// A looping clip plays until Stop or until the source is disabled.
// Without an AudioSystem module (or a device) it is silent.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  float pitchRandom = 0;
  bool spatial = false;
  // Higher outlasts a burst of lower ones (the jingles sit high).
  int priority = 0;
  bool playOnEnable = false;
  // The music steps back while it plays.
  bool duckMusic = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnValidate() override;

  void Play();
  void Stop();

 private:
  SoundHandle playing_;
};

}  // namespace engine
