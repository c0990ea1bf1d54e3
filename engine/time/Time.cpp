/*
 * Gives Unix time from the simulated clock or, with that off, the system clock.
 */
#include "engine/time/Time.h"

#include <chrono>

namespace engine {

double Time::UnixNow() const {
  if (simulatedClock) return simulatedUnixStart + realtimeSinceStartup;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
