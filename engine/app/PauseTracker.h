#pragma once
// Turns window focus and minimise into the runtime's pause notifications:
// the application is paused while it has lost focus or is minimised (or
// sent to the background), and each change is reported once.

namespace engine {

class Runtime;

class PauseTracker {
 public:
  void SetFocused(bool focused) { focused_ = focused; }
  void SetMinimised(bool minimised) { minimised_ = minimised; }
  bool Paused() const { return !focused_ || minimised_; }
  // Tells the runtime when its pause state differs from ours.
  void Apply(Runtime& rt) const;

 private:
  bool focused_ = true;
  bool minimised_ = false;
};

}  // namespace engine
