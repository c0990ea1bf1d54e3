// What the player sees of a win in the shipped game scene. The moment the
// won screen is in place (its Next Level button ready), and still once the
// push-in has ended, the celebrating character stands in the middle of a
// phone's portrait frame, clear of its edges, its feet above the button; the
// confetti's bursts stay inside the frame while they fly (shot too high, they
// leave through the top, where the screens' bands sit). That holds wherever
// the won camera was left when it was last on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/PlayerCharacterRig.h"
#include "character/camera/CameraManager.h"
#include "core/TestWorld.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "testing/FlowStates.h"
#include "ui/UIManager.h"
#include "ui/WinConfetti.h"

namespace vorn {
namespace {

// The frame the screens are laid out for (their reference resolution).
constexpr float kWidth = 540, kHeight = 960;
constexpr float kAspect = kWidth / kHeight;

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

// The top edge of the won screen's Next Level button in frame units (it is
// anchored at a point of the screen).
float NextLevelButtonTop(const UIManager& ui) {
  const UIManager::ScreenDatum* won = ui.GetScreenDatumForType(UIManager::ScreenType::GameWon);
  if (!won || !won->screenRect) return 1;
  for (const auto& child : won->screenRect->GetObject().Children()) {
    const auto* rect = child->GetComponent<engine::UiRect>();
    if (child->Name() != "NextLevelButton" || !rect) continue;
    const float top = rect->anchorMin.y * kHeight + rect->anchoredPosition.y +
                      rect->sizeDelta.y * (1 - rect->pivot.y);
    return top / (kHeight / 2) - 1;
  }
  return 1;
}

// How the character stands in the picture, from its feet to the top of its head.
void ExpectFramed(const engine::Camera& camera, const engine::Object& player, float buttonTop,
                  const char* when) {
  const engine::Vec3 centre = player.GetTransform().Position();
  const engine::Vec3 up{0, PlayerCharacterRig::kHeight / 2, 0};
  const FramePoint feet = InFrame(camera, centre - up);
  const FramePoint head = InFrame(camera, centre + up);
  EXPECT_TRUE(feet.InsideBy(0.2f)) << when << ": feet at " << feet.x << ", " << feet.y;
  EXPECT_TRUE(head.InsideBy(0.2f)) << when << ": head at " << head.x << ", " << head.y;
  EXPECT_LT(std::abs(feet.x + head.x) / 2, 0.12f) << when << ": off centre";
  EXPECT_GT(feet.y, buttonTop) << when << ": feet behind the Next Level button";
  EXPECT_GT(head.y - feet.y, 0.15f) << when << ": the character is big enough to read";
}

struct WinPlace {
  const char* name;
  // How far from the character the won camera was left when it last went
  // off (a win on a level before this one, far along its island).
  engine::Vec3 wonCameraLeft{0};
};

class WonView : public ::testing::TestWithParam<WinPlace> {};

TEST_P(WonView, FramesTheCharacterAndKeepsTheConfettiInView) {
  const WinPlace& place = GetParam();
  testing::TestWorld world;
  engine::testing::TestRuntime& t = world.t;
  ASSERT_TRUE(testing::PlayShippedGame(t));
  auto* cameras = t->FindObjectOfType<CameraManager>();
  ASSERT_TRUE(cameras && cameras->CameraData().Won());
  engine::Transform& wonCamera = cameras->CameraData().Won()->GetTransform();
  wonCamera.SetPosition(wonCamera.Position() + place.wonCameraLeft);

  ASSERT_TRUE(testing::WinAndShowWonScreen(t));
  auto* camera = t->FindObjectOfType<engine::Camera>();
  auto* confetti = t->FindObjectOfType<WinConfetti>();
  auto* ui = t->FindObjectOfType<UIManager>();
  engine::Object* player = t->FindWithTag("Player");
  ASSERT_TRUE(camera && confetti && ui && player);
  const float buttonTop = NextLevelButtonTop(*ui);
  ASSERT_LT(buttonTop, 0.0f) << "the Next Level button is below the middle";
  ExpectFramed(*camera, *player, buttonTop, "as the won screen is in place");
  auto systems = confetti->GetObject().GetComponentsInChildren<engine::ParticleSystem>();

  // Through the bursts, sampled every quarter second: a few may drift out
  // at the narrow frame's sides as they fall, none leave through the top.
  for (int sample = 1; sample <= 12; ++sample) {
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
  ExpectFramed(*camera, *player, buttonTop, "once the push-in is over");
}

INSTANTIATE_TEST_SUITE_P(Places, WonView,
                         ::testing::Values(WinPlace{"WonCameraLeftWhereItWasAuthored"},
                                           WinPlace{"WonCameraLeftFarAway", {-30, 0, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn
