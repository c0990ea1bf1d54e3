/*
 * Lets authored content trigger vibrations by method name: each call looks up the runtime's
 * Haptics module and forwards to it, or does nothing when there is none. The pattern is tidied on
 * validation and kept on the component.
 */
#include "engine/app/haptics/HapticFeedback.h"

#include <string>

#include "engine/app/haptics/Haptics.h"
#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"

namespace engine {

// Clamps every step first, then cuts the length, so a bad step past the cut is still reported. A
// step of -5 becomes 0. Each problem is logged once, however many steps it affects.
void HapticFeedback::OnValidate() {
  bool clamped = false;
  for (int& step : pattern) {
    if (step >= 0 && step <= Haptics::kMaxStepMs) continue;
    step = step < 0 ? 0 : Haptics::kMaxStepMs;
    clamped = true;
  }
  if (clamped) {
    Log::Error("HapticFeedback on '" + GetObject().Name() + "': pattern steps clamped into 0.." +
               std::to_string(Haptics::kMaxStepMs) + " ms");
  }
  if (pattern.size() > Haptics::kMaxPatternSteps) {
    Log::Error("HapticFeedback on '" + GetObject().Name() + "': pattern has more than " +
               std::to_string(Haptics::kMaxPatternSteps) + " steps; cut");
    pattern.resize(Haptics::kMaxPatternSteps);
  }
}

void HapticFeedback::Light() {
  if (Haptics* h = Haptics::Of(GetRuntime())) h->Light();
}

void HapticFeedback::Medium() {
  if (Haptics* h = Haptics::Of(GetRuntime())) h->Medium();
}

void HapticFeedback::Strong() {
  if (Haptics* h = Haptics::Of(GetRuntime())) h->Strong();
}

// An empty pattern plays nothing, and Haptics applies the same limits again to a pattern changed
// after validation.
void HapticFeedback::PlayPattern() {
  if (Haptics* h = Haptics::Of(GetRuntime())) h->Pattern(pattern);
}

void RegisterHapticTypes(TypeRegistry& reg) {
  reg.Component<HapticFeedback>()
      .Field("pattern", &HapticFeedback::pattern)
      .Method("Light", &HapticFeedback::Light)
      .Method("Medium", &HapticFeedback::Medium)
      .Method("Strong", &HapticFeedback::Strong)
      .Method("PlayPattern", &HapticFeedback::PlayPattern);
}

}  // namespace engine
