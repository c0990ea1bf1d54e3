// The bot's finger on the HUD's stick as the game screen lays it out: it
// presses the stick where the press lands, drags toward the target, stays
// up while the character is in the air, and lifts before a tap.

#include "app/autoplay/Finger.h"

#include <gtest/gtest.h>

#include "character/PlayerCharacter.h"
#include "engine/input/Input.h"
#include "ui/HudTestWorld.h"

namespace vorn::autoplay {
namespace {

using engine::Vec2;
using engine::Vec3;
using testing::HudTestWorld;

struct FingerWorld : HudTestWorld {
  FingerWorld() {
    ShowScreen();
    t.Frame();
  }
  engine::Input& In() { return t.rt().GetInput(); }
  Vec2 StickCentre() {
    const engine::ScreenRect r = stick->GetComponent<engine::UiRect>()->Rect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  Vec3 Here() { return character->GetTransform().Position(); }
  // An image on the game screen, at the same place each time.
  engine::Object& Image(const char* name) {
    engine::Object& o = screen->AddChild(name);
    auto& r = o.AddComponent<engine::UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {300, 600, 0};
    r.sizeDelta = {100, 50};
    o.AddComponent<engine::UiImage>();
    return o;
  }
};

TEST(AutoplayFinger, PressesTheStickThenDragsTowardTheTargetThenLifts) {
  FingerWorld w;
  Finger finger;
  finger.Steer(w.t.rt(), w.In(), *w.character, w.Here() + Vec3(3, 0, 0));
  w.t.Frame();
  ASSERT_TRUE(w.stick->pointerDown) << "the first steer presses the stick";
  EXPECT_EQ(w.In().PointerPosition(), w.StickCentre());

  // Seen from above, far off: a full drag toward it; near: a shorter one.
  struct Case {
    Vec3 offset;
    Vec2 drag;
  };
  for (const Case& k : {Case{{3, 0, 0}, {1, 0}}, Case{{0, 0, -0.75f}, {0, -0.5f}},
                        Case{{0, 0, 0.1f}, {0, 0.35f}}}) {
    finger.Steer(w.t.rt(), w.In(), *w.character, w.Here() + k.offset);
    w.t.Frame();
    const Vec2 at = w.StickCentre() + k.drag * w.stick->radius;
    EXPECT_LT(glm::distance(w.In().PointerPosition(), at), 1e-3f) << k.drag.x << ", " << k.drag.y;
    EXPECT_TRUE(w.In().PointerHeld());
  }
  finger.Lift(w.In());
  w.t.Frame();
  EXPECT_FALSE(w.In().PointerHeld());
  EXPECT_FALSE(w.stick->pointerDown);
}

TEST(AutoplayFinger, AClickLiftsTheHeldStickFirstAndTapsOnlyWhereThePressLands) {
  FingerWorld w;
  engine::Object& covered = w.Image("Covered");
  engine::Object& cover = w.Image("Cover");
  w.t.Frame();
  Finger finger;
  finger.Steer(w.t.rt(), w.In(), *w.character, w.Here() + Vec3(3, 0, 0));
  w.t.Frame();
  ASSERT_TRUE(w.In().PointerHeld());
  EXPECT_FALSE(finger.Click(w.t.rt(), w.In(), cover)) << "the finger is down";
  w.t.Frame();
  EXPECT_FALSE(w.In().PointerHeld());
  // Under another image, a press at the control would land on that instead.
  EXPECT_FALSE(finger.Click(w.t.rt(), w.In(), covered));
  w.t.Frame();
  EXPECT_FALSE(w.In().PointerDown());
  EXPECT_TRUE(finger.Click(w.t.rt(), w.In(), cover));
  w.t.Frame();
  EXPECT_TRUE(w.In().PointerDown());
}

TEST(AutoplayFinger, StaysUpFromLeavingTheGroundUntilSettledOnItAgain) {
  FingerWorld w;
  Finger finger;
  EXPECT_FALSE(finger.InTheAir(*w.character, w.In())) << "standing, finger up";
  finger.Steer(w.t.rt(), w.In(), *w.character, w.Here() + Vec3(3, 0, 0));
  w.t.Frame();
  ASSERT_TRUE(w.In().PointerHeld());
  // Thrown up, as a jump pad does.
  w.Body().SetVelocity({0, 6, 0});
  ASSERT_TRUE(finger.InTheAir(*w.character, w.In()));
  w.t.Frame();
  EXPECT_FALSE(w.In().PointerHeld());
  int frames = 1;
  for (; frames < 600 && finger.InTheAir(*w.character, w.In()); ++frames)
    w.t.Frame();
  EXPECT_TRUE(w.character->IsOnGround());
  EXPECT_GT(frames, Finger::kLandingFrames);
  EXPECT_LT(frames, 600);
}

}  // namespace
}  // namespace vorn::autoplay
