// The audio module's authored types: clips, sources and music cues.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicCue.h"
#include "engine/content/Reflection.h"

namespace engine {

// Ties the names used by content to C++ members, so fields can be set and Play and Stop called by
// name. The strings are the contract: changing one breaks content that uses it, even if the member
// keeps its name.
void RegisterAudioTypes(TypeRegistry& reg) {
  // A clip is an asset, shared by pointer; the two components below refer to it through their clip
  // fields.
  reg.Asset<AudioClip>(std::string(AudioClip::kTypeName))
      .Field("file", &AudioClip::file)
      .Field("volume", &AudioClip::volume)
      .Field("loop", &AudioClip::loop);
  reg.Component<AudioSource>()
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("pitchRandom", &AudioSource::pitchRandom)
      .Field("spatial", &AudioSource::spatial)
      .Field("priority", &AudioSource::priority)
      .Field("playOnEnable", &AudioSource::playOnEnable)
      .Field("duckMusic", &AudioSource::duckMusic)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
  reg.Component<MusicCue>()
      .Field("clip", &MusicCue::clip)
      .Field("fadeSeconds", &MusicCue::fadeSeconds)
      .Field("playOnEnable", &MusicCue::playOnEnable)
      .Method("Play", &MusicCue::Play)
      .Method("Stop", &MusicCue::Stop);
}

}  // namespace engine
