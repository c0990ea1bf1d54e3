// The shipped won screen drawn by the real renderer under a display (Xvfb
// with Mesa in CI): once it is in place, the confetti's many-coloured burst
// is in the air and shows through it (the frozen frame without the
// particles differs from it clearly).

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/persist/TempFolder.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestRuntime.h"
#include "testing/FlowStates.h"
#include "testing/ScreenshotWindow.h"
#include "ui/WinConfetti.h"

namespace vorn {
namespace {

// Pixels that differ clearly between two captures of one size.
int ChangedPixels(const engine::Image& a, const engine::Image& b) {
  int changed = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (testing::ColorDifference(a.GetPixel(x, y), b.GetPixel(x, y)) > 0.4f) ++changed;
  return changed;
}

TEST(WonScreenScreenshot, ConfettiShowsThroughTheWonScreen) {
  if (!engine::App::DisplayAvailable()) GTEST_SKIP() << "no display; run under xvfb-run";
  engine::TempFolder folder;
  engine::testing::TestRuntime t{1.0f / 60.0f};
  testing::ScreenshotWindow window(t.rt(), folder.Path(), 360, 640, true);
  ASSERT_TRUE(window.Ready()) << window.Error();
  engine::Renderer& renderer = window.Renderer();

  ASSERT_TRUE(testing::PlayShippedGame(t));
  ASSERT_TRUE(testing::WinAndShowWonScreen(t));
  t.Frames(45);  // the camera pushes in, the bursts are in the air

  auto* confetti = t->FindObjectOfType<WinConfetti>();
  ASSERT_NE(confetti, nullptr);
  int particles = 0;
  auto systems = confetti->GetObject().GetComponentsInChildren<engine::ParticleSystem>();
  for (engine::ParticleSystem* s : systems)
    particles += s->ParticleCount();
  EXPECT_GT(particles, 40);
  EXPECT_GE(systems.size(), 3u) << "confetti of several colours";

  // The world stands still from here, so two frames differ only by what the
  // test takes away.
  t->GetTime().timeScale = 0;
  t.Frame();
  const engine::Image withConfetti = renderer.Capture();
  ASSERT_TRUE(window.SaveToTemp("vorn_won_screen.png"));

  // The same frame without the particles.
  for (engine::ParticleSystem* s : systems)
    s->Clear(false);
  t.Frame();
  const engine::Image without = renderer.Capture();
  EXPECT_GT(ChangedPixels(withConfetti, without), 400) << "confetti visible in the screenshot";
}

}  // namespace
}  // namespace vorn
