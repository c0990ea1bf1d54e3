#include "engine/app/haptics/Haptics.h"

#include <algorithm>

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
  constexpr int kTap[] = {kLightMs};
  Send(HapticKind::Light, kTap);
}

void Haptics::Medium() {
  constexpr int kTap[] = {kMediumMs};
  if (enabled_) Send(HapticKind::Medium, kTap);
}

void Haptics::Strong() {
  constexpr int kTap[] = {kStrongMs};
  if (enabled_) Send(HapticKind::Strong, kTap);
}

void Haptics::Pattern(std::span<const int> milliseconds) {
  if (!enabled_ || milliseconds.empty()) return;
  std::array<int, kMaxPatternSteps> steps{};
  const size_t n = std::min(milliseconds.size(), kMaxPatternSteps);
  for (size_t i = 0; i < n; ++i)
    steps[i] = std::clamp(milliseconds[i], 0, kMaxStepMs);
  Send(HapticKind::Pattern, std::span<const int>(steps.data(), n));
}

void Haptics::OnFrameStart(Runtime& rt) {
  now_ = rt.GetTime().realtimeSinceStartup;
}

void Haptics::Send(HapticKind kind, std::span<const int> pattern) {
#ifdef __EMSCRIPTEN__
  BrowserVibrate(pattern.data(), static_cast<int>(pattern.size()));
#endif
  ++counts_[static_cast<size_t>(kind)];
  if (recent_.size() < kRecentCalls) {
    recent_.emplace_back();
    recent_.back().pattern.reserve(kMaxPatternSteps);
  } else {
    // The oldest slot moves to the back with its buffer, which is reused.
    std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
  }
  HapticCall& call = recent_.back();
  call.kind = kind;
  call.pattern.assign(pattern.begin(), pattern.end());
  call.at = now_;
}

}  // namespace engine
