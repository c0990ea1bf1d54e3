// What the player sees of a win in the shipped game scene: once the blend to
// the won camera has settled, the celebrating character stands in the middle
// of a phone's portrait frame, clear of its edges, and the confetti's bursts
// stay inside the frame while they fly (shot too high, they leave through the
// top, where the screens' bands sit).

#include <gtest/gtest.h>

#include <cmath>

#include "core/TestWorld.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"
#include "ui/UIManager.h"
#include "ui/WinConfetti.h"

namespace vorn {
namespace {

constexpr float kAspect = 540.0f / 960.0f;

// A world point in the main camera's frame: x and y run -1..1 across it, and
// `ahead` says whether it lies in front of the camera at all.
struct FramePoint {
  float x = 0, y = 0;
  bool ahead = false;
  bool InsideBy(float margin) const {
    return ahead && std::abs(x) <= 1 - margin && std::abs(y) <= 1 - margin;
  }
};

FramePoint InFrame(const engine::Camera& camera, engine::Vec3 world) {
  const engine::Vec3 local = camera.GetObject().GetTransform().InverseTransformPoint(world);
  if (local.z <= camera.lens.nearClipPlane) return {};
  const float halfHeight = std::tan(camera.lens.fieldOfView * 0.5f * engine::math::kDeg2Rad);
  return {local.x / (local.z * halfHeight * kAspect), local.y / (local.z * halfHeight), true};
}

TEST(WonView, FramesTheCharacterAndKeepsTheConfettiInView) {
  testing::TestWorld world;
  engine::testing::TestRuntime& t = world.t;
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  t.Frame();
  ASSERT_TRUE(testing::TouchToPlay(t));
  testing::SceneFlowStates().won->SetEnabled(true);
  auto* ui = t->FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(
      t.RunUntil([&] { return ui->CurrentScreenType() == UIManager::ScreenType::GameWon; }, 600));
  auto* camera = t->FindObjectOfType<engine::Camera>();
  auto* confetti = t->FindObjectOfType<WinConfetti>();
  engine::Object* player = t->FindWithTag("Player");
  ASSERT_TRUE(camera && confetti && player);
  auto systems = confetti->GetObject().GetComponentsInChildren<engine::ParticleSystem>();

  // Through the bursts, sampled every quarter second: a few may drift out
  // at the narrow frame's sides as they fall, none leave through the top.
  for (int sample = 1; sample <= 10; ++sample) {
    t.Frames(15);
    int seen = 0, flying = 0, overTheTop = 0;
    for (engine::ParticleSystem* s : systems)
      for (const engine::Particle& p : s->Particles()) {
        const FramePoint f = InFrame(*camera, s->WorldPosition(p));
        ++flying;
        if (f.InsideBy(0)) ++seen;
        if (f.ahead && f.y > 1) ++overTheTop;
      }
    if (flying < 40) continue;  // the last few are landing
    EXPECT_GE(seen * 4, flying * 3)
        << seen << " of " << flying << " seen at " << sample * 0.25f << " s";
    EXPECT_EQ(overTheTop, 0) << "at " << sample * 0.25f << " s";
  }

  // The blend and the push-in are over by now.
  const engine::Vec3 feet = player->GetTransform().Position();
  const FramePoint low = InFrame(*camera, feet);
  const FramePoint high = InFrame(*camera, feet + engine::Vec3{0, 1.6f, 0});
  EXPECT_TRUE(low.InsideBy(0.2f)) << "feet at " << low.x << ", " << low.y;
  EXPECT_TRUE(high.InsideBy(0.2f)) << "head at " << high.x << ", " << high.y;
  EXPECT_GT(high.y - low.y, 0.15f) << "the character is big enough to read";
}

}  // namespace
}  // namespace vorn
