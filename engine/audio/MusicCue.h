#pragma once
// Music for a screen, named by content and started from authored listeners
// (the flow's events).

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// The music loop for what is on screen: Play fades it in over fadeSeconds
// as the loop playing before fades out; Stop fades to silence.
class MusicCue : public Component {
  ENGINE_COMPONENT(MusicCue)
 public:
  std::shared_ptr<AudioClip> clip;
  float fadeSeconds = 0.8f;
  bool playOnEnable = false;

  void Awake() override;
  void OnEnable() override;
  void OnValidate() override;

  void Play();
  void Stop();
};

}  // namespace engine
