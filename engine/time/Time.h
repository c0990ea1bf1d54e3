#pragma once
// The runtime's clocks. The runtime writes them; components read them.
//
// Scaled clocks follow `timeScale`; unscaled ones do not. With the simulated
// clock (headless runs and tests) unscaled time advances by the frame time
// given to the runtime instead of following the wall clock, so waits in real
// seconds are deterministic.
//
// The game's pause (`paused`) stops game time whatever `timeScale` says:
// scaled time, physics and game-second waits stand still, and so do waits in
// real seconds, which count `unpausedTime`. Unscaled clocks and frame waits
// go on, so a pause screen still animates and answers the pointer.

#include <cstdint>

namespace engine {

struct Time {
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

  float deltaTime = 0;  // scaled; equals fixedDeltaTime inside a physics step
  float unscaledDeltaTime = 0;
  double time = 0;  // scaled seconds since start-up
  double unscaledTime = 0;
  // Unscaled seconds that passed while not paused (equal to unscaledTime in
  // a run that never paused).
  double unpausedTime = 0;
  double fixedTime = 0;  // scaled time of the current/last physics step
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = kDefaultFixedDeltaTime;
  float maximumDeltaTime = kDefaultMaximumDeltaTime;
  int64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: platform default
  bool inFixedStep = false;
  bool paused = false;
  bool simulatedClock = true;
  double simulatedUnixStart = 1767225600.0;  // fixed epoch for reproducible simulated runs

  // Seconds since the Unix epoch (simulated: the fixed epoch plus the
  // simulated real time).
  double UnixNow() const;
};

}  // namespace engine
