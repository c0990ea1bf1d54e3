/*
 * Keeps a running due time that steps by one period, so a slightly late frame shortens the next
 * wait.
 */
#include "engine/app/FramePacer.h"

namespace engine {

double FramePacer::WaitTime(double now, int targetFrameRate) {
  const double period = 1.0 / (targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate);
  // The first call, or one over a period late, restarts the schedule from now.
  if (next_ < 0 || now - next_ > period) {
    next_ = now + period;
    return 0;
  }
  const double wait = next_ - now;
  next_ += period;
  return wait > 0 ? wait : 0;
}

}  // namespace engine
