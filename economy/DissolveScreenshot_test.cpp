// A shipped tree coming apart in front of the shipped character, drawn for
// real (under a display, e.g. Xvfb): mid-dissolve its pieces are seen between
// the tree and the gun, in their own colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterRenderer.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolveChunk.h"
#include "engine/app/App.h"
#include "engine/camera/CameraBrain.h"
#include "engine/persist/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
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

// The channel a colour leans to most: 0 red, 1 green, 2 blue.
int Lean(Color c) {
  if (c.r >= c.g && c.r >= c.b) return 0;
  return c.g >= c.b ? 1 : 2;
}

Color MeanColour(const engine::Mesh& mesh) {
  Color sum{0, 0, 0, 0};
  for (const Color& c : mesh.Colors()) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
  }
  const float n = std::max<float>(1, float(mesh.Colors().size()));
  return {sum.r / n, sum.g / n, sum.b / n, 1};
}

TEST(DissolveScreenshot, MidDissolveThePiecesFlyBetweenTheTreeAndTheGun) {
  if (!engine::App::DisplayAvailable()) GTEST_SKIP() << "no display; run under xvfb-run";
  engine::TempFolder folder;
  engine::testing::TestRuntime t{0.02f};
  testing::ScreenshotWindow window(t.rt(), folder.Path(), 360, 640);
  ASSERT_TRUE(window.Ready()) << window.Error();
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  // Through loading to the main menu: the level is built, the character on its start.
  ASSERT_TRUE(t.RunUntil([&] { return testing::MainMenuShown(); }, 1200));
  testing::HideScreens(t.rt());
  Character& hero = *Character::SceneInstance();
  const CharacterRenderer& look = *hero.CharacterRenderer();
  ASSERT_TRUE(look.handGun && look.resourcePickupTarget);
  ASSERT_TRUE(hero.IsOnGround());

  // The nearest shipped tree; the character stands beside it, on the side it
  // came from, facing it.
  DissolvableObject* tree = nullptr;
  float nearest = std::numeric_limits<float>::max();
  const Vec3 from = hero.GetTransform().Position();
  for (DissolvableObject* d : t->FindObjectsOfType<DissolvableObject>()) {
    const float distance = glm::distance(d->GetTransform().Position(), from);
    if (d->resourceType == DissolvableObject::ResourceTypeEnum::Wood && distance < nearest) {
      nearest = distance;
      tree = d;
    }
  }
  ASSERT_NE(tree, nullptr);
  const Vec3 base = tree->GetTransform().Position();
  Vec3 away = from - base;
  away.y = 0;
  const Vec3 stand = base + glm::normalize(away) * 1.8f + Vec3(0, hero.Height() / 2 + 0.05f, 0);
  hero.GetTransform().SetPositionAndRotation(stand,
                                             engine::math::LookRotation(-glm::normalize(away)));
  t.Frames(10);
  ASSERT_TRUE(hero.IsOnGround());

  // Pieces asked for every frame, at the tree's own pace, until the first one
  // is most of the way into the gun (the last piece listed flew first: it is
  // highest). The pieces judged have come at least 30% of the way from where
  // their throw ended (so clear of the tree's crown) and are still large.
  const GameSettings& settings = *AssetAccessor::Settings();
  auto progress = [&](const DissolveChunk* c) {
    return (c->timePassed - settings.chunkExplodeTime) / settings.chunkDissolveTime;
  };
  auto flying = [&] {
    std::vector<DissolveChunk*> out;
    for (const auto& piece : tree->fracturedChunks) {
      if (auto* c = piece->GetComponent<DissolveChunk>()) out.push_back(c);
    }
    return out;
  };
  ASSERT_TRUE(t.RunUntil(
      [&] {
        tree->RemoveChunkIfNeeded(hero);
        const auto now = flying();
        return !now.empty() && progress(now.back()) >= 0.8f;
      },
      200));
  std::vector<DissolveChunk*> inFlight;
  for (DissolveChunk* c : flying()) {
    if (progress(c) >= 0.3f && progress(c) <= 0.85f) inFlight.push_back(c);
  }
  ASSERT_GE(inFlight.size(), 2u);
  ASSERT_TRUE(look.handGun->ActiveInHierarchy());

  // A camera to the side, level with the flight.
  engine::Camera* camera = engine::Renderer::FindMainCamera(t.rt());
  ASSERT_NE(camera, nullptr);
  if (auto* brain = camera->GetObject().GetComponent<engine::CameraBrain>())
    brain->SetEnabled(false);
  const Vec3 treeMiddle = tree->GetTransform().Position() + Vec3(0, 1.0f, 0);
  const Vec3 gun = look.ResourcePickupTarget()->Position();
  const Vec3 middle = 0.5f * (treeMiddle + gun);
  // Of the two sides, the one where no other tree or rock stands in the view.
  const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), gun - treeMiddle));
  auto clearance = [&](const Vec3& eye) {
    float closest = std::numeric_limits<float>::max();
    for (const DissolvableObject* d : t->FindObjectsOfType<DissolvableObject>()) {
      if (d == tree) continue;
      const Vec3 p = d->GetTransform().Position() + Vec3(0, 1, 0);
      const float along = glm::clamp(
          glm::dot(p - eye, middle - eye) / glm::dot(middle - eye, middle - eye), 0.0f, 1.0f);
      closest = std::min(closest, glm::distance(p, eye + along * (middle - eye)));
    }
    return closest;
  };
  const Vec3 lift(0, 0.8f, 0);
  const Vec3 left = middle + across * 6.0f + lift, right = middle - across * 6.0f + lift;
  const Vec3 eye = clearance(left) >= clearance(right) ? left : right;
  camera->GetTransform().SetPositionAndRotation(eye, engine::math::LookRotation(middle - eye));
  // Draw without moving anything on: no time passes.
  t.SetFrameTime(0);
  t.Frame();
  const engine::Image shot = window.Renderer().Capture();
  ASSERT_TRUE(window.SaveToTemp("vorn_dissolve.png"));

  // The same view with the flying pieces hidden.
  for (DissolveChunk* c : inFlight)
    c->GetObject().SetActive(false);
  t.Frame();
  const engine::Image bare = window.Renderer().Capture();

  auto pixelOf = [&](const Vec3& world) { return window.PixelOf(*camera, world); };
  const Vec2 treeAt = pixelOf(treeMiddle), gunAt = pixelOf(gun);
  for (DissolveChunk* c : inFlight) {
    const engine::Object& piece = c->GetObject();
    const Vec2 p = pixelOf(piece.GetTransform().Position());
    EXPECT_GT(p.x, std::min(treeAt.x, gunAt.x)) << piece.Name();
    EXPECT_LT(p.x, std::max(treeAt.x, gunAt.x)) << piece.Name();
    const int own = Lean(MeanColour(*piece.GetComponent<engine::MeshFilter>()->mesh));
    bool seen = false;
    for (int dy = -3; dy <= 3 && !seen; ++dy) {
      for (int dx = -3; dx <= 3 && !seen; ++dx) {
        const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
        const Color drawn = shot.GetPixel(x, y);
        seen = testing::ColorDifference(drawn, bare.GetPixel(x, y)) > 0.1f && Lean(drawn) == own;
      }
    }
    EXPECT_TRUE(seen) << piece.Name() << " near " << p.x << "," << p.y << " (tree " << treeAt.x
                      << ", gun " << gunAt.x << ")";
  }
}

}  // namespace
}  // namespace vorn
