/*
 * Opens a window on a test's runtime, adds the modules a drawn frame needs and relates world
 * points to pixels of a capture. When no window opens, the constructor stops early and renderer_
 * stays null. Callers therefore check Ready before using Renderer or SaveToTemp, which dereference
 * that pointer without a test.
 */
#include "testing/ScreenshotWindow.h"

#include <iostream>

#include "engine/draw/UiDrawList.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/Persistence.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSpace.h"
#include "engine/testing/GlDriver.h"
#include "engine/ui/UiModule.h"

namespace vorn::testing {

ScreenshotWindow::ScreenshotWindow(engine::Runtime& rt, const std::filesystem::path& dataFolder,
                                   int width, int height, bool withUi)
    : rt_(rt) {
  window_ = engine::Window::Open({width, height, "vorn test", false}, rt, error_);
  // error_ was handed to Open for the reason; no module has been added at this point, and the null
  // renderer_ makes the destructor skip its shutdown.
  if (!window_) return;
  engine::testing::PinGlDriver();
  rt.AddModule<engine::PhysicsWorld>();
  rt.AddModule<engine::UiDrawListModule>();
  rt.AddModule<engine::RenderSettings>();
  if (withUi) rt.AddModule<engine::UiModule>();
  rt.AddModule<engine::ParticleModule>();
  rt.AddModule<engine::Persistence>(dataFolder);
  // A borrowed pointer: the module is added to the runtime, and this class only keeps its address.
  renderer_ = &rt.AddModule<engine::Renderer>(engine::Renderer::Options{});
  if (!renderer_->Ready()) error_ = "the renderer did not start";
}

ScreenshotWindow::~ScreenshotWindow() {
  // The destructor's body runs before the members are destroyed, so window_ is still open during
  // the shutdown.
  if (renderer_) renderer_->Shutdown();
}

engine::Vec2 ScreenshotWindow::PixelOf(const engine::Camera& camera,
                                       const engine::Vec3& world) const {
  // Taken as floats so that w / h below is a true aspect ratio and not an integer division.
  const float w = static_cast<float>(rt_.GetInput().ScreenWidth());
  const float h = static_cast<float>(rt_.GetInput().ScreenHeight());
  const engine::Transform& eye = camera.GetTransform();
  const engine::Mat4 toClip = engine::RenderSpace::Projection(camera.lens, w / h) *
                              engine::RenderSpace::View(eye.Position(), eye.Rotation());
  const engine::Vec4 c = toClip * engine::Vec4(world, 1);
  // Dividing by c.w gives -1..1 across the view, which is then scaled to pixels: 0.5 on a width of
  // 800 becomes (0.25 + 0.5) * 800 = 600. The point must not give a c.w of 0.
  return {(c.x / c.w * 0.5f + 0.5f) * w, (c.y / c.w * 0.5f + 0.5f) * h};
}

bool ScreenshotWindow::SaveToTemp(const std::string& fileName) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / fileName;
  if (!renderer_->SaveScreenshot(path.string())) return false;
  std::cout << "screenshot: " << path.string() << "\n";
  return true;
}

void HideScreens(engine::Runtime& rt) {
  for (const auto& root : rt.Roots()) {
    // Roots without such a child are passed over.
    if (engine::Transform* ui = root->GetTransform().Find("UI")) ui->GetObject().SetActive(false);
  }
}

}  // namespace vorn::testing
