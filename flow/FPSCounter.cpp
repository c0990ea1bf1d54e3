/*
 * Each Update appends the current time, trims the oldest samples until the list spans at most one
 * second, and writes the resulting rate to the label.
 */
#include "flow/FPSCounter.h"

#include <string>

#include "core/Rounding.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void FPSCounter::Update() {
  frameTimes.push_back(static_cast<float>(GetRuntime().GetTime().unscaledTime));
  while (frameTimes.size() >= 2 && frameTimes.back() - frameTimes.front() > 1.0f) {
    frameTimes.erase(frameTimes.begin());
  }
  if (fpsText) fpsText->text = std::to_string(AverageFramerate());
}

int FPSCounter::AverageFramerate() const {
  if (frameTimes.size() < 2) return 0;
  float span = frameTimes.back() - frameTimes.front();
  // Samples with equal times span 0, which must not reach the division.
  if (span <= 0) return 0;
  return RoundToEven(static_cast<double>(frameTimes.size()) / span);
}

}  // namespace vorn
