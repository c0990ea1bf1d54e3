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

void MusicCue::OnValidate() {
  ClampAuthored(fadeSeconds, 0, 10, *this, "fadeSeconds");
}

void MusicCue::Play() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (!audio) return;
  // An event may name the cue before its own Awake ran (a listener raised
  // during the scene's creation); preparing twice costs one lookup.
  if (clip) audio->Prepare(*clip, true);
  audio->PlayMusic(clip.get(), fadeSeconds);
}

void MusicCue::Stop() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (audio) audio->PlayMusic(nullptr, fadeSeconds);
}

}  // namespace engine
