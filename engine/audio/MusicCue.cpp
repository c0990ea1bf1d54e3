#include "engine/audio/MusicCue.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Runtime.h"

namespace engine {

void MusicCue::Awake() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (audio && clip) audio->Prepare(*clip, true);
}

void MusicCue::OnEnable() {
  if (playOnEnable) Play();
}

void MusicCue::OnValidate() { ClampAuthored(fadeSeconds, 0, 10, *this, "fadeSeconds"); }

void MusicCue::Play() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (audio) audio->PlayMusic(clip.get(), fadeSeconds);
}

void MusicCue::Stop() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (audio) audio->PlayMusic(nullptr, fadeSeconds);
}

}  // namespace engine
