// The shipped character drawn for real (under a display, e.g. Xvfb): a mixed
// stack of six blocks on its back in arrival order, and the gun out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "character/Character.h"
#include "character/CharacterRenderer.h"
#include "core/GameEvents.h"
#include "engine/app/App.h"
#include "engine/camera/CameraBrain.h"
#include "engine/persist/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestRuntime.h"
#include "testing/ScreenshotWindow.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::Color;
using engine::Vec3;

// The back faces away from the sun: colours are judged by their balance.
bool Wood(Color c) {
  return c.r > c.g + 0.04f && c.g > c.b + 0.04f;
}
bool Rock(Color c) {
  return std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.r > 0.2f;
}
bool Gun(Color c) {
  return c.r > 0.3f && c.r > c.g + 0.1f && c.g > c.b + 0.1f;
}

TEST(CharacterScreenshot, MixedStackOfSixBlocksAndTheGunOut) {
  if (!engine::App::DisplayAvailable()) GTEST_SKIP() << "no display; run under xvfb-run";
  engine::TempFolder folder;
  engine::testing::TestRuntime t;
  testing::ScreenshotWindow window(t.rt(), folder.Path(), 270, 480);
  ASSERT_TRUE(window.Ready()) << window.Error();
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(1);
  t.Frames(3);

  // The script: the screens out of the way, six blocks, a chunk in flight.
  testing::HideScreens(t.rt());
  Character& hero = *Character::SceneInstance();
  hero.AddWood(2);
  hero.AddRocks(2);
  hero.AddWood(1);
  hero.AddRocks(1);
  GameEvents::SceneInstance()->onDissolveChunkCreated.Invoke();
  t.Frames(40);  // the gun layer has come up

  // A camera behind the character and to its right, looking at its back.
  engine::Camera* camera = engine::Renderer::FindMainCamera(t.rt());
  ASSERT_NE(camera, nullptr);
  if (auto* brain = camera->GetObject().GetComponent<engine::CameraBrain>())
    brain->SetEnabled(false);
  const engine::Transform& body = hero.GetTransform();
  const Vec3 look = body.Position() + Vec3(0, 0.4f, 0);
  const Vec3 eye = look + body.Rotation() * Vec3(1.1f, 0.5f, -2.6f);
  camera->GetTransform().SetPositionAndRotation(eye, engine::math::LookRotation(look - eye));
  t.Frame();

  const engine::Image img = window.Renderer().Capture();
  ASSERT_TRUE(window.SaveToTemp("vorn_character.png"));

  auto pixelOf = [&](const Vec3& world) { return window.PixelOf(*camera, world); };
  CharacterRenderer& look_ = *hero.CharacterRenderer();
  ASSERT_EQ(look_.resourceBlocks.size(), 6u);
  const std::string kinds = "WWRRWR";
  for (size_t k = 0; k < kinds.size(); ++k) {
    const engine::Vec2 p = pixelOf(look_.resourceBlocks[k]->GetTransform().Position());
    const Color c = img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(kinds[k] == 'W' ? Wood(c) : Rock(c))
        << "slot " << k << " at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " " << c.b;
  }
  ASSERT_TRUE(look_.handGun->ActiveSelf());
  const engine::Vec2 gun = pixelOf(look_.handGun->GetTransform().Position());
  bool gunSeen = false;
  for (int dy = -12; dy <= 12 && !gunSeen; ++dy) {
    for (int dx = -12; dx <= 12 && !gunSeen; ++dx)
      gunSeen = Gun(img.GetPixel(static_cast<int>(gun.x) + dx, static_cast<int>(gun.y) + dy));
  }
  EXPECT_TRUE(gunSeen) << "the hand gun near " << gun.x << "," << gun.y;
}

}  // namespace
}  // namespace vorn
