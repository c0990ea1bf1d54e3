/*
 * Keeps authored audio numbers in range: a value outside its bounds is logged as an error and
 * clamped, one inside passes silently.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

void ClampAuthored(float& value, float low, float high, const Component& c, const char* field) {
  // Both bounds are inclusive, so a value exactly on one is left alone without a log line.
  if (value >= low && value <= high) return;
  Log::Error(std::string(c.TypeName()) + " on '" + c.GetObject().Name() + "': " + field + " " +
             std::to_string(value) + " is outside " + std::to_string(low) + ".." +
             std::to_string(high) + "; clamped");
  value = std::clamp(value, low, high);
}

void AudioClip::OnValidate() {
  if (volume >= 0 && volume <= 1) return;
  Log::Error("AudioClip " + Path() + ": volume " + std::to_string(volume) +
             " is outside 0..1; clamped");
  volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
