#include "engine/app/haptics/Haptics.h"

#include <algorithm>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// A browser without the call (most desktop ones, iOS) simply stays still.
EM_JS(void, BrowserVibrate, (const int* steps, int count), {
  if (typeof navigator == 'undefined' || typeof navigator.vibrate != 'function') return;
  var pattern = [];
  for (var i = 0; i < count; ++i)
    pattern.push(HEAP32[(steps >> 2) + i]);
  try {
    navigator.vibrate(pattern.length == 1 ? pattern[0] : pattern);
  } catch (e) {
  }
});

}  // namespace
#endif

namespace engine {

void Haptics::Light() {
  if (!enabled_) return;
  // A frame's clock is summed in float steps: six 1/60 s frames are 0.1 s.
  if (lastLight_ >= 0 && now_ - lastLight_ < kLightMinGap - 1e-6) return;
  lastLight_ = now_;
  Send(HapticKind::Light, {kLightMs});
}

void Haptics::Medium() {
  if (enabled_) Send(HapticKind::Medium, {kMediumMs});
}

void Haptics::Strong() {
  if (enabled_) Send(HapticKind::Strong, {kStrongMs});
}

void Haptics::Pattern(std::span<const int> milliseconds) {
  if (!enabled_ || milliseconds.empty()) return;
  std::vector<int> steps;
  const size_t n = std::min(milliseconds.size(), kMaxPatternSteps);
  steps.reserve(n);
  for (size_t i = 0; i < n; ++i)
    steps.push_back(std::clamp(milliseconds[i], 0, kMaxStepMs));
  Send(HapticKind::Pattern, std::move(steps));
}

void Haptics::OnFrameStart(Runtime& rt) {
  now_ = rt.GetTime().realtimeSinceStartup;
}

void Haptics::Send(HapticKind kind, std::vector<int> pattern) {
#ifdef __EMSCRIPTEN__
  BrowserVibrate(pattern.data(), static_cast<int>(pattern.size()));
#endif
  ++counts_[static_cast<size_t>(kind)];
  if (recent_.size() == kRecentCalls) recent_.pop_front();
  recent_.push_back({kind, std::move(pattern), now_});
}

}  // namespace engine
