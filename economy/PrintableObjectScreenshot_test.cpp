// Under a display (tools/test.sh runs every test under Xvfb): a building half printed shows lit
// below the printer's height and nothing above it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/PrintableObject.h"
#include "engine/app/App.h"
#include "engine/app/Window.h"
#include "engine/draw/UiDrawList.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/GlDriver.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Object;

TEST(PrintableObjectScreenshot, MidPrintTheBuildingShowsBelowThePrinterAndNothingAbove) {
  if (!engine::App::DisplayAvailable()) GTEST_SKIP() << "no display; run under xvfb-run";
  const auto dir = std::filesystem::temp_directory_path() / "vorn_print_test";
  std::filesystem::create_directories(dir);

  engine::testing::TestRuntime t{0.02f};
  std::string error;
  auto window = engine::Window::Open({270, 480, "vorn print test", false}, t.rt(), error);
  ASSERT_TRUE(window) << error;
  engine::testing::PinGlDriver();
  const int w = t->GetInput().ScreenWidth(), h = t->GetInput().ScreenHeight();
  t->AddModule<engine::UiDrawListModule>();
  t->AddModule<engine::RenderSettings>();
  engine::Renderer& renderer =
      t->AddModule<engine::Renderer>(engine::Renderer::Options{dir.string()});
  // A failed ASSERT returns from the test at once, so the shutdown sits in a destructor. Declared
  // after the runtime and the window, the guard is destroyed before them.
  struct ShutdownFirst {
    engine::Renderer& r;
    ~ShutdownFirst() { r.Shutdown(); }
  } guard{renderer};
  ASSERT_TRUE(renderer.Ready());
  PackageSettings(t.rt(), std::make_shared<GameSettings>());

  const engine::Color sky{0.5f, 0.7f, 0.9f, 1};
  Object& cam = t->CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>().backgroundColor = sky;
  // The camera is level with the box's centre. The box spans z from -1 to 1, which puts its front
  // face 7 m away.
  const float camY = 1, camZ = -8;
  cam.GetTransform().SetPosition({0, camY, camZ});
  t->CreateObject("Sun").AddComponent<engine::Light>().GetTransform().SetRotation(
      engine::math::Euler(50, 0, 0));

  // A red 2 m box standing on y = 0, on the building's printable material.
  auto site = Object::Create("Site");
  Object& building = site->AddChild("Building");
  building.GetTransform().SetLocalPosition({0, 1, 0});
  auto& filter = building.AddComponent<engine::MeshFilter>();
  filter.mesh = engine::MeshBuilder::Box({2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
  auto& meshRenderer = building.AddComponent<engine::MeshRenderer>();
  auto material = std::make_shared<engine::Material>(engine::ShaderKind::Printable);
  // The material is told which float holds the cut. It has to be the same name the component
  // writes, or the cut would not follow the print.
  material->printHeightProperty = std::string(PrintableObject::kPrintHeightProperty);
  meshRenderer.SetSharedMaterial(material);
  Object& printer = site->AddChild("Printer");
  auto& p = site->AddComponent<PrintableObject>();
  p.meshFilterToPrint = &filter;
  p.meshRendererToPrint = &meshRenderer;
  p.printerRoot = &printer;
  p.printerHead = &printer.AddChild("Head");
  // The rock need stays 0 and counts as met, so a single wood starts the print. The interval is
  // then 4 / 1 = 4 s, and that block is still unspent at the capture.
  p.woodNeeded = 1;
  p.timeToBuild = 4;
  t->AddToScene(std::move(site));
  // This frame runs Start, so the mesh is measured before the print begins.
  t.Frame();
  p.SetWoodStored(1);
  // 110 frames of 0.02 s make 2.2 s, so p is 0.55 and the linear goal stands at 1.1 m.
  t.Frames(110);  // a little past half the build time
  ASSERT_TRUE(p.Enabled());

  // The head rides the cut (no head offset, no frame, a flat curve).
  const float cut = printer.GetTransform().Position().y;
  ASSERT_NEAR(cut, p.currentTopHeight, 1e-4f);
  ASSERT_GT(cut, 0.4f);
  ASSERT_LT(cut, 1.6f);
  const engine::Image img = renderer.Capture();
  ASSERT_TRUE(renderer.SaveScreenshot((dir / "mid_print.png").string()));
  std::cout << "screenshot: " << (dir / "mid_print.png").string() << "\n";

  // The box's front face is 7 m from the camera; 60 degrees vertical.
  const float pixelsPerMetre = (h / 2.0f) / std::tan(glm::radians(30.0f)) / 7;
  // Rows count upwards here: a cut above the camera lands above the middle row. With h at 480 a
  // metre is about 59.4 pixels, so a cut at 1.1 m gives 240 + 5.9, row 245.
  const int cutRow = static_cast<int>(h / 2.0f + (cut - camY) * pixelsPerMetre);
  // Four rows on either side of the cut are left out, so its edge may be off by a few pixels.
  // Thirty rows are about half a metre of wall.
  for (int row = cutRow - 30; row <= cutRow - 4; row += 2) {
    const engine::Color c = img.GetPixel(w / 2, row);
    EXPECT_TRUE(c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b) << "lit building at row " << row;
  }
  // Sixty rows reach about a metre above the cut, across the part of the box not yet printed, so
  // an uncut building would fail here.
  for (int row = cutRow + 4; row <= cutRow + 60; row += 2) {
    const engine::Color c = img.GetPixel(w / 2, row);
    EXPECT_TRUE(std::abs(c.r - sky.r) < 0.02f && std::abs(c.b - sky.b) < 0.02f)
        << "nothing above the cut at row " << row;
  }
}

}  // namespace
}  // namespace vorn
