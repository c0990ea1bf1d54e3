// The shipped assembled plot on level 1 being paid, drawn for real (under a
// display, e.g. Xvfb): mid-assembly its chunks are seen in flight, and a
// tether from a post beside the plot to the character's socket is drawn as a
// line in its own colour.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "character/PlayerCharacter.h"
#include "core/SaveDataManager.h"
#include "economy/ItemJumper.h"
#include "economy/ShippedLevelTest.h"
#include "economy/UnlockableAssembledLand.h"
#include "engine/app/App.h"
#include "engine/camera/CameraBrain.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestRuntime.h"
#include "testing/FlowStates.h"
#include "testing/ScreenshotWindow.h"
#include "testing/ShippedContent.h"
#include "world/TetherController.h"
#include "world/TriggerRelay.h"

namespace vorn {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Magenta: nothing else on the level is drawn in it.
constexpr Color kLineColour{1, 0, 1, 1};

TEST(LandScreenshot, MidAssemblyChunksFlyAndTheTetherLineIsDrawnInItsColour) {
  if (!engine::App::DisplayAvailable()) GTEST_SKIP() << "no display; run under xvfb-run";
  engine::TempFolder folder;
  engine::testing::TestRuntime t{0.02f};
  testing::ScreenshotWindow window(t.rt(), folder.Path(), 360, 640);
  ASSERT_TRUE(window.Ready()) << window.Error();
  engine::KeyValueStore& store = t->GetModule<engine::Persistence>()->Store();
  store.SetInt(SaveDataManager::kCurrentLevelKey, 3);  // the first with an assembled plot
  store.SetInt(SaveDataManager::kCurrentWoodKey, 60);
  store.SetInt(SaveDataManager::kCurrentRockKey, 30);
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  ASSERT_TRUE(testing::TouchToPlay(t));
  testing::HideScreens(t.rt());
  PlayerCharacter* hero = t->FindObjectOfType<PlayerCharacter>();
  ASSERT_NE(hero, nullptr);

  // The level's first assembled plot; the character stands in its volume.
  UnlockableAssembledLand* plot = testing::FirstAssembledPlot(t.rt());
  ASSERT_NE(plot, nullptr);
  const engine::Object& volume =
      plot->triggerGroup->GetObject().GetComponentInChildren<TriggerRelay>()->GetObject();
  Vec3 stand = volume.GetTransform().Position();
  stand.y += hero->Height() / 2 + 0.05f;

  // A manual tether on a post beside the character, behind it along the
  // level, raised so its line runs above the flights.
  const Vec3 back(0, 0, -1);
  engine::Object& post = t->CreateObject("Test tether post");
  post.SetActive(false);
  post.GetTransform().SetPosition(stand + back * 1.6f + Vec3(0, 1.2f, 0));
  auto& tether = post.AddComponent<TetherController>();
  tether.controlledManually = true;
  tether.tetherSource = &post;
  tether.tetherSettings.lineColor = kLineColour;
  tether.tetherSettings.lineWidth = 0.2f;
  tether.tetherSettings.lineMaterial =
      std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color{1, 1, 1, 1});
  post.SetActive(true);
  engine::Object* socket = t->FindWithTag("PlayerTetherSocket");
  ASSERT_NE(socket, nullptr);
  tether.SetTetherSocket(socket);

  hero->GetTransform().SetPosition(stand);
  hero->currentOxygen = Character::kOxygenCeiling;

  // Paid until at least two chunks are well into their flights.
  const float flight = ItemJumper::FlightTime();
  ASSERT_GT(flight, 0);
  auto inFlight = [&] {
    std::vector<engine::Object*> out;
    for (const auto& chunk : plot->fracturedChunks) {
      const auto* jumper = chunk->GetComponent<ItemJumper>();
      if (!jumper || !jumper->Enabled() || !chunk->ActiveInHierarchy()) continue;
      const float progress = jumper->timePassed / flight;
      if (progress >= 0.3f && progress <= 0.8f) out.push_back(chunk.Get());
    }
    return out;
  };
  ASSERT_TRUE(t.RunUntil(
      [&] {
        hero->currentOxygen = Character::kOxygenCeiling;
        return inFlight().size() >= 2;
      },
      1500));
  const std::vector<engine::Object*> flying = inFlight();
  ASSERT_FALSE(plot->landObject->ActiveSelf());
  ASSERT_EQ(tether.lineRenderer->PositionCount(), 2);

  // A camera to the side of the character, the plot and the post, level with
  // the flights.
  engine::Camera* camera = engine::Renderer::FindMainCamera(t.rt());
  ASSERT_NE(camera, nullptr);
  if (auto* brain = camera->GetObject().GetComponent<engine::CameraBrain>())
    brain->SetEnabled(false);
  const Vec3 middle =
      0.5f * (hero->GetTransform().Position() + plot->GetTransform().Position()) + Vec3(0, 1.0f, 0);
  const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), back));
  const Vec3 eye = middle + across * 8.0f + Vec3(0, 2.0f, 0);
  camera->GetTransform().SetPositionAndRotation(eye, engine::math::LookRotation(middle - eye));
  // Draw without moving anything on: no time passes.
  t.SetFrameTime(0);
  t.Frame();
  const engine::Image shot = window.Renderer().Capture();
  ASSERT_TRUE(window.SaveToTemp("vorn_land.png"));

  auto pixelOf = [&](const Vec3& world) { return window.PixelOf(*camera, world); };
  // The line between its ends (clear of the character at the socket end).
  const Vec3 lineStart = tether.lineRenderer->GetPosition(0);
  const Vec3 lineEnd = tether.lineRenderer->GetPosition(1);
  for (float along : {0.2f, 0.4f, 0.6f}) {
    const Vec2 p = pixelOf(lineStart + along * (lineEnd - lineStart));
    const Color drawn = shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_LT(testing::ColorDifference(drawn, kLineColour), 0.15f)
        << "at " << along << " of the line, pixel " << p.x << "," << p.y << ": " << drawn.r << " "
        << drawn.g << " " << drawn.b;
  }

  // The same view with the flying chunks hidden: where each was, the picture changes.
  for (engine::Object* chunk : flying)
    chunk->SetActive(false);
  t.Frame();
  const engine::Image bare = window.Renderer().Capture();
  for (const engine::Object* chunk : flying) {
    const Vec2 p = pixelOf(chunk->GetTransform().Position());
    bool seen = false;
    for (int dy = -3; dy <= 3 && !seen; ++dy) {
      for (int dx = -3; dx <= 3 && !seen; ++dx) {
        const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
        seen = testing::ColorDifference(shot.GetPixel(x, y), bare.GetPixel(x, y)) > 0.1f;
      }
    }
    EXPECT_TRUE(seen) << chunk->Name() << " near " << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace vorn
