#pragma once
// The runtime's vibrations: light, medium and strong taps and a pattern of
// buzzes and gaps. Add it as a module:
//   rt.AddModule<Haptics>();
// and reach it with Haptics::Of(rt) (null when there is none). In the browser
// every call becomes navigator.vibrate; on the desktop nothing moves (a
// desk has no motor), but every call is still recorded. It lives in its own
// room of engine/app because the game links it, while only the executable
// links the window and loop beside it.
//
// Switched off (the player's setting) it is silent and records nothing.
// Light taps come in streams (a backpack filling): at most one per
// kLightMinGap seconds of real time gets through (ten a second), so a stream
// is a purr, not a drone; the others are dropped. Medium and strong taps and
// patterns are rare moments and always get through.
//
// What was asked is kept for tests: a count per kind and the latest calls.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/scene/Runtime.h"

namespace engine {

enum class HapticKind { Light, Medium, Strong, Pattern };

// One vibration that was asked for and sent.
struct HapticCall {
  HapticKind kind = HapticKind::Light;
  // Milliseconds: buzz, gap, buzz, ... (one entry for a single tap).
  std::vector<int> pattern;
  double at = 0;  // real seconds since start-up
};

class Haptics : public RuntimeModule {
 public:
  static constexpr int kLightMs = 12;
  static constexpr int kMediumMs = 30;
  static constexpr int kStrongMs = 70;
  static constexpr double kLightMinGap = 0.1;
  // Longer patterns are cut here: a buzz of a few seconds is never a tap.
  static constexpr size_t kMaxPatternSteps = 16;
  static constexpr int kMaxStepMs = 1000;
  static constexpr size_t kRecentCalls = 32;

  Haptics() { recent_.reserve(kRecentCalls); }

  static Haptics* Of(Runtime& rt) { return rt.GetModule<Haptics>(); }

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  void Light();
  void Medium();
  void Strong();
  // Buzz, gap, buzz, ... in milliseconds; negative steps count as 0.
  void Pattern(std::span<const int> milliseconds);

  // The calls that got through, per kind, since start-up.
  int Count(HapticKind kind) const { return counts_[static_cast<size_t>(kind)]; }
  // The latest calls, oldest first (at most kRecentCalls).
  const std::vector<HapticCall>& Recent() const { return recent_; }

  void OnFrameStart(Runtime& rt) override;

 private:
  void Send(HapticKind kind, std::span<const int> pattern);

  bool enabled_ = true;
  double now_ = 0;
  double lastLight_ = -1;
  std::array<int, 4> counts_{};
  // Slots are reused once full, so a frame of play never allocates for it.
  std::vector<HapticCall> recent_;
};

}  // namespace engine
