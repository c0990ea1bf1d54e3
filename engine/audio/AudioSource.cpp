/*
 * Turns authored settings into sounds of the AudioSystem: waking prepares the clip, Play fills in
 * the parameters and keeps the returned handle, and Stop hands it back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace engine {

void AudioSource::Awake() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (audio && clip) audio->Prepare(*clip);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  // A one-shot is left to ring out; a loop would never end by itself.
  if (clip && clip->loop) Stop();
}

void AudioSource::OnValidate() {
  ClampAuthored(volume, 0, 1, *this, "volume");
  ClampAuthored(pitch, 0.25f, 4, *this, "pitch");
  ClampAuthored(pitchRandom, 0, 1, *this, "pitchRandom");
}

void AudioSource::Play() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (!audio || !clip) return;
  SoundParams p;
  p.volume = volume;
  // Jitter can undercut the lowest pitch: 0.5 with -0.4 gives 0.1, raised to 0.25.
  p.pitch = std::max(0.25f, pitch + audio->NextPitchJitter(pitchRandom));
  p.spatial = spatial;
  p.position = GetTransform().Position();
  p.priority = priority;
  p.duckMusic = duckMusic;
  playing_ = audio->Play(*clip, p);
}

void AudioSource::Stop() {
  AudioSystem* audio = AudioSystem::Of(GetRuntime());
  if (audio) audio->Stop(playing_);
  playing_ = {};
}

}  // namespace engine
