// The shipped game screen drawn by the real renderer under a display (Xvfb
// with Mesa in CI): with known amounts, the counters' icons and text and the
// gauge's fill are at their places; a held press shows the stick's base
// under the finger.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "character/PlayerCharacter.h"
#include "core/TestWorld.h"
#include "engine/app/App.h"
#include "engine/app/Window.h"
#include "engine/content/BuildList.h"
#include "engine/draw/UiDrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/testing/GlDriver.h"
#include "engine/testing/SourceTree.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"
#include "ui/GameUIController.h"

namespace vorn {
namespace {

using engine::Color;
using engine::Image;
using engine::Vec2;

// Each channel must be within the tolerance, and alpha is ignored. At 0.08 a channel may be off by
// 20 steps of 255 (0.078) but not by 21 (0.082).
bool Near(Color a, Color b, float tolerance = 0.08f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
         std::abs(a.b - b.b) < tolerance;
}
float Brightness(Color c) {
  return (c.r + c.g + c.b) / 3;
}
// 0x8a5a2b, for example, gives 138, 90 and 43 over 255, about 0.54, 0.35 and 0.17, with alpha 1.
Color Hex(unsigned rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}
Color At(const Image& img, Vec2 p) {
  return img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}
// `path` is relative to the HUD's own transform. A missing element fails the test but yields an
// empty rectangle, so the remaining checks still run; an element that is found must have a UiRect.
engine::ScreenRect RectOf(GameUIController& hud, const std::string& path) {
  engine::Transform* t = hud.GetTransform().Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t ? t->GetObject().GetComponent<engine::UiRect>()->Rect() : engine::ScreenRect{};
}
Vec2 CentreOf(const engine::ScreenRect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}
// Near-white pixels inside `r`: a label's digits.
int Ink(const Image& img, const engine::ScreenRect& r) {
  // Both edges are cut to whole pixels and the far one is left out: y 10.5 with height 5 covers
  // rows 10 to 14.
  int ink = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (Brightness(img.GetPixel(x, y)) > 0.9f) ++ink;
  return ink;
}

float Brightest(const Image& img, const engine::ScreenRect& r) {
  float most = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      most = std::max(most, Brightness(img.GetPixel(x, y)));
  return most;
}

TEST(HudScreenshot, CountersGaugeAndTheStickUnderTheFingerAreDrawn) {
  if (!engine::App::DisplayAvailable()) GTEST_SKIP() << "no display; run under xvfb-run";
  testing::TestWorld world(0.02f);
  engine::testing::TestRuntime& t = world.t;
  std::string error;
  std::unique_ptr<engine::Window> window =
      engine::Window::Open({360, 640, "vorn hud test", false, false}, t.rt(), error);
  ASSERT_TRUE(window) << error;
  engine::testing::PinGlDriver();
  t->AddModule<engine::UiDrawListModule>();
  t->AddModule<engine::RenderSettings>();
  t->AddModule<engine::UiModule>();
  engine::Renderer& renderer =
      t->AddModule<engine::Renderer>(engine::Renderer::Options{engine::testing::ContentRoot()});
  struct ShutdownFirst {
    engine::Renderer& r;
    ~ShutdownFirst() { r.Shutdown(); }
  } guard{renderer};
  ASSERT_TRUE(renderer.Ready());

  world.Store().SetInt("CurrentWood", 12);
  world.Store().SetInt("CurrentRock", 3);
  world.Store().SetInt("CurrentMoney", 250);
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  t.Frame();
  ASSERT_TRUE(t.RunUntil([&] { return testing::MainMenuShown(); }, 1200));
  t.Press({180, 560});
  t.Frame();
  t.Release();
  ASSERT_TRUE(t.RunUntil([&] { return testing::SceneFlowStates().game->Enabled(); }, 600));
  t.Frames(60);  // the camera settles
  GameUIController* hud = GameUIController::SceneInstance();
  auto* hero = t->FindObjectOfType<PlayerCharacter>();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hero, nullptr);
  hero->currentOxygen = 50;
  t.Frame();
  const Image idle = renderer.Capture();
  const auto shot = std::filesystem::temp_directory_path() / "vorn_hud_screenshot.png";
  ASSERT_TRUE(renderer.SaveScreenshot(shot.string()));
  std::cout << "screenshot: " << shot.string() << "\n";

  EXPECT_EQ(hud->playerWoodText->text, "12");
  EXPECT_TRUE(Near(At(idle, CentreOf(RectOf(*hud, "TopBar/WoodIcon"))), Hex(0x8a5a2b)))
      << "wood icon";
  EXPECT_TRUE(Near(At(idle, CentreOf(RectOf(*hud, "TopBar/RockIcon"))), Hex(0x8d939c)))
      << "rock icon";
  EXPECT_TRUE(Near(At(idle, CentreOf(RectOf(*hud, "TopBar/MoneyIcon"))), Hex(0xf2c230)))
      << "coin icon";
  for (const char* counter : {"TopBar/Wood", "TopBar/Rock", "TopBar/Money", "TopBar/LevelNumber"})
    EXPECT_GT(Ink(idle, RectOf(*hud, counter)), 8) << counter;
  // The small "LEVEL" caption reaches full white (a see-through white
  // over the band stays grey).
  EXPECT_GT(Brightest(idle, RectOf(*hud, "TopBar/LevelCaption")), 0.95f);

  // The band is opaque enough that the world (price panels and all) does
  // not read through: along its empty bottom strip it keeps its own colour.
  const engine::ScreenRect band = RectOf(*hud, "TopBar");
  for (float share : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f}) {
    const Vec2 p{band.x + band.width * share, band.y + 4};
    EXPECT_TRUE(Near(At(idle, p), Hex(0x14202b), 0.06f)) << "band at " << share;
  }

  // The gauge at about a half: fill on its left quarter, none on its right.
  const engine::ScreenRect gauge = RectOf(*hud, "TopBar/Oxygen");
  const float midY = gauge.y + gauge.height / 2;
  EXPECT_TRUE(Near(At(idle, {gauge.x + gauge.width * 0.25f, midY}), Hex(0x36b6f0))) << "gauge fill";
  EXPECT_LT(At(idle, {gauge.x + gauge.width * 0.75f, midY}).b, 0.5f) << "gauge empty part";

  // A held press on the stick's area: its base and knob under the finger.
  const engine::ScreenRect area = RectOf(*hud, "AnalogStick");
  const Vec2 finger{area.x + area.width * 0.3f, area.y + area.height * 0.5f};
  t.Press(finger);
  t.Frames(2);
  const Image held = renderer.Capture();
  const auto heldShot = std::filesystem::temp_directory_path() / "vorn_hud_screenshot_held.png";
  EXPECT_TRUE(held.SavePng(heldShot.string()));
  std::cout << "screenshot with a press held: " << heldShot.string() << "\n";
  const engine::ScreenRect base = RectOf(*hud, "AnalogStick/Base");
  EXPECT_NEAR(CentreOf(base).x, finger.x, 1.5f);
  EXPECT_NEAR(CentreOf(base).y, finger.y, 1.5f);
  EXPECT_GT(Brightness(At(held, finger)), Brightness(At(idle, finger)) + 0.25f) << "knob";
  const Vec2 rim{finger.x + base.width * 0.42f, finger.y};
  EXPECT_GT(Brightness(At(held, rim)), Brightness(At(idle, rim)) + 0.08f) << "base";
  t.Release();
  t.Frame();
}

}  // namespace
}  // namespace vorn
