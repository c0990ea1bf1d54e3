#pragma once
// A sound as content names it: an Ogg Vorbis file under content/, the volume
// it plays at and whether it loops. The audio system decodes it once, when a
// source or a music cue that names it wakes (see AudioSystem::Prepare), so
// playing it later costs no decoding and no allocation.

#include <string>
#include <string_view>

#include "engine/scene/Resources.h"

namespace engine {

class Component;
class TypeRegistry;
void RegisterAudioTypes(TypeRegistry& registry);

// An authored value outside low..high: an error line naming the component
// and the field, and the value clamped.
void ClampAuthored(float& value, float low, float high, const Component& c, const char* field);

class AudioClip : public Asset {
 public:
  static constexpr std::string_view kTypeName = "AudioClip";
  std::string_view AssetTypeName() const override { return kTypeName; }

  // Under the content root, e.g. "audio/chunk.ogg".
  std::string file;
  float volume = 1;
  bool loop = false;

  // A volume outside 0..1 is reported and clamped.
  void OnValidate() override;
};

}  // namespace engine
