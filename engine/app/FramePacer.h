#pragma once
// Spaces frames 1/targetFrameRate apart (60 per second for the platform
// default, -1). Frames that run late do not make the next ones hurry by more
// than one frame: after a stall the schedule starts over.

namespace engine {

class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;
  // Seconds to wait before starting the frame, given the clock now.
  double WaitTime(double now, int targetFrameRate);

 private:
  double next_ = -1;
};

}  // namespace engine
