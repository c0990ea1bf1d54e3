#pragma once
// The application loop. Run() drives a runtime until it quits, the window
// closes or the frame limit is reached:
//   windowed: opens the window, adds the Renderer as the last module (so it
//     draws after every module the caller added), paces frames to
//     Time::targetFrameRate, pauses while the window is unfocused or
//     minimised (OnApplicationPause), shows a paused game's frame only when
//     it changed (Renderer::DrewLastFrame), and can save a screenshot;
//   headless: no window and no GPU object at all, a simulated clock stepping
//     by a fixed frame time.
// The caller sets up the runtime first: build list, modules (draw list,
// render settings, UI, particles, camera brain), the first scene.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct AppConfig {
  bool headless = false;
  // Frames to run; -1: until the game quits or the window closes (headless:
  // headlessDefaultFrames, itself -1 for "until the game quits").
  int frames = -1;
  int headlessDefaultFrames = 600;
  // Above 0: every frame advances the simulated clock by exactly this many
  // seconds, whatever the target frame rate, headless and windowed (the
  // window still paces what it shows). Runs that must repeat frame for frame
  // (the bot, tests) use it.
  float fixedFrameTime = 0;
  // The window's own mouse and touch events stay out of the game (while the
  // bot holds the pointer, a stray hand on the mouse must not steer).
  bool ignoreWindowPointer = false;
  // Written after `frames` frames (or screenshotDefaultFrames), then the run
  // ends. Window mode only; such a run does not sleep while the window is
  // unfocused or hidden.
  std::string screenshot;
  int screenshotDefaultFrames = 30;
  // When set: a picture after each of these frames instead, "shot.png"
  // becoming "shot_F.png" for frame F, and the run ends after the last one
  // (one long run in place of a run per picture).
  std::vector<int> screenshotFrames;
  int width = 540;
  int height = 960;
  std::string title = "Vorn";
  std::string contentRoot = "content";
  // Called before each frame (e.g. a bot injecting pointer input).
  std::function<void(Runtime&)> beforeFrame;
};

class App {
 public:
  static constexpr int kExitOk = 0;
  static constexpr int kExitNoWindow = 3;
  static constexpr int kExitScreenshotFailed = 4;

  // An X11 or Wayland display is named in the environment.
  static bool DisplayAvailable();
  // Returns the process exit code.
  static int Run(Runtime& rt, const AppConfig& config);

 private:
  static int RunHeadless(Runtime& rt, const AppConfig& config);
  static int RunWindowed(Runtime& rt, const AppConfig& config);
};

}  // namespace engine
