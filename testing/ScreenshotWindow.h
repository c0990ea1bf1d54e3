#pragma once
// Screenshot tests of the shipped game under a display (e.g. Xvfb): a window
// on the test's runtime with the GL driver pinned, and the modules the game
// draws and plays with (physics, the UI draw list, render settings,
// particles, a store in the given data folder, the renderer; with `withUi`
// also the interface, so the screens are drawn and take touches). The
// renderer is shut down before the window closes; the runtime and the folder
// outlive it.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"

namespace vorn::testing {

class ScreenshotWindow {
 public:
  ScreenshotWindow(engine::Runtime& rt, const std::filesystem::path& dataFolder, int width,
                   int height, bool withUi = false);
  ~ScreenshotWindow();
  ScreenshotWindow(const ScreenshotWindow&) = delete;
  ScreenshotWindow& operator=(const ScreenshotWindow&) = delete;

  // The window is open and the renderer can draw; else Error() says why.
  bool Ready() const { return renderer_ && renderer_->Ready(); }
  const std::string& Error() const { return error_; }
  engine::Renderer& Renderer() { return *renderer_; }
  // Where a point of the world shows in a capture seen through `camera`
  // (x from the left, y from the bottom).
  engine::Vec2 PixelOf(const engine::Camera& camera, const engine::Vec3& world) const;
  // Saves the last frame as `fileName` in the temporary folder and prints
  // where, so a failing run can be looked at; false when it cannot be saved.
  bool SaveToTemp(const std::string& fileName);

 private:
  engine::Runtime& rt_;
  std::string error_;
  std::unique_ptr<engine::Window> window_;
  engine::Renderer* renderer_ = nullptr;
};

// Deactivates each root's "UI" child, so a capture shows the world alone.
void HideScreens(engine::Runtime& rt);

// How far apart two pixels are: the sum of the channel differences.
inline float ColorDifference(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace vorn::testing
