// The shipped turret on the bridge of level 2 firing at the shipped character,
// drawn for real (under a display, e.g. Xvfb): mid-flight its magenta shot is
// seen between the muzzle and the character.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "character/Character.h"
#include "character/DissolvableEnemy.h"
#include "character/ProjectileDamageTrigger.h"
#include "engine/app/App.h"
#include "engine/camera/CameraBrain.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestRuntime.h"
#include "testing/FlowStates.h"
#include "testing/ScreenshotWindow.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Magenta however it is lit: red and blue both well above green.
bool Magenta(Color c) {
  return c.r > c.g + 0.2f && c.b > c.g + 0.15f;
}

TEST(EnemyScreenshot, AShotInFlightShowsBetweenTheMuzzleAndTheCharacter) {
  if (!engine::App::DisplayAvailable()) GTEST_SKIP() << "no display; run under xvfb-run";
  engine::TempFolder folder;
  engine::testing::TestRuntime t{0.02f};
  testing::ScreenshotWindow window(t.rt(), folder.Path(), 640, 360);
  ASSERT_TRUE(window.Ready()) << window.Error();
  // Level 3 crosses the bridge, where the turret stands.
  t->GetModule<engine::Persistence>()->Store().SetInt("CurrentLevel", 3);
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  ASSERT_TRUE(t.RunUntil([&] { return testing::MainMenuShown(); }, 1200));
  testing::HideScreens(t.rt());
  Character& hero = *Character::SceneInstance();
  DissolvableEnemy* turret = t->FindObjectOfType<DissolvableEnemy>();
  ASSERT_NE(turret, nullptr);
  ASSERT_TRUE(turret->projectileSource);

  // Onto the deck inside the turret's volume, out of the gun's reach (the
  // bridge segment is the turret's slot's grandparent).
  const engine::Transform& bridge = *turret->GetTransform().Parent()->Parent()->Parent();
  hero.GetTransform().SetPosition(bridge.TransformPoint({0.5f, 1.5f, 5.5f}));
  ASSERT_TRUE(t.RunUntil([&] { return t->FindObjectOfType<ProjectileDamageTrigger>(); }, 200));
  ASSERT_EQ(turret->CurrentState(), DissolvableEnemy::State::Attacking);

  // The shot flies until it is between a third and two thirds of the way.
  ProjectileDamageTrigger* shot = t->FindObjectOfType<ProjectileDamageTrigger>();
  const Vec3 muzzle = turret->projectileSource->GetTransform().Position();
  auto target = [&] { return hero.GetTransform().Position() + Vec3(0, 0.3f, 0); };
  auto along = [&] {
    const Vec3 way = target() - muzzle;
    return glm::dot(shot->GetTransform().Position() - muzzle, way) / glm::dot(way, way);
  };
  ASSERT_TRUE(t.RunUntil([&] { return along() >= 0.35f; }, 60));
  ASSERT_LE(along(), 0.65f);

  // A camera to the side of the flight, a little above it.
  engine::Camera* camera = engine::Renderer::FindMainCamera(t.rt());
  ASSERT_NE(camera, nullptr);
  if (auto* brain = camera->GetObject().GetComponent<engine::CameraBrain>())
    brain->SetEnabled(false);
  const Vec3 character = target();
  const Vec3 middle = 0.5f * (muzzle + character);
  const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), character - muzzle));
  const Vec3 eye = middle + across * 6.0f + Vec3(0, 1.5f, 0);
  camera->GetTransform().SetPositionAndRotation(eye, engine::math::LookRotation(middle - eye));
  // Draw without moving anything on: no time passes.
  t.SetFrameTime(0);
  t.Frame();
  const engine::Image drawn = window.Renderer().Capture();
  ASSERT_TRUE(window.SaveToTemp("vorn_enemy_shot.png"));

  // The same view with the shot hidden.
  const Vec3 at = shot->GetTransform().Position();
  shot->GetObject().SetActive(false);
  t.Frame();
  const engine::Image bare = window.Renderer().Capture();

  auto pixelOf = [&](const Vec3& world) { return window.PixelOf(*camera, world); };
  const Vec2 p = pixelOf(at), muzzleAt = pixelOf(muzzle), heroAt = pixelOf(character);
  EXPECT_GT(p.x, std::min(muzzleAt.x, heroAt.x));
  EXPECT_LT(p.x, std::max(muzzleAt.x, heroAt.x));
  int seen = 0;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
      const Color c = drawn.GetPixel(x, y);
      if (Magenta(c) && testing::ColorDifference(c, bare.GetPixel(x, y)) > 0.2f) ++seen;
      EXPECT_FALSE(Magenta(bare.GetPixel(x, y))) << x << "," << y;
    }
  }
  // Most of the window around its centre is the shot.
  EXPECT_GE(seen, 25) << "near " << p.x << "," << p.y << " (muzzle " << muzzleAt.x << ", character "
                      << heroAt.x << ")";
}

}  // namespace
}  // namespace vorn
