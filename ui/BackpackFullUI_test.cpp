// The backpack-full sign's countdown and its pivot's facing under each camera.

#include "ui/BackpackFullUI.h"

#include <gtest/gtest.h>

#include "character/camera/GameCamera.h"
#include "core/CoreTestWorld.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary: the countdown lands on 0

struct SignWorld {
  SignWorld() {
    auto settings = std::make_shared<GameSettings>();
    settings->backpackFullUIShowTime = 0.5f;
    PackageSettings(t.rt(), settings);
    character = &t->CreateObject("Character");
    character->GetTransform().SetEulerAngles({0, 90, 0});
    pivot = &character->AddChild("Pivot");
    pivot->GetTransform().SetLocalEulerAngles({0, 30, 0});
    sign = &pivot->AddChild("Sign").AddComponent<BackpackFullUI>();
  }
  // Frames until the sign's object has gone inactive.
  int FramesShown() {
    int frames = 0;
    while (sign->GetObject().ActiveSelf() && frames < 100) {
      t.Frame();
      ++frames;
    }
    return frames;
  }
  engine::testing::TestRuntime t{kFrame};
  engine::Object* character;
  engine::Object* pivot;
  BackpackFullUI* sign;
};

TEST(BackpackFullUI, HiddenAtCreationAndGoneTheShowTimeAfterTheLastShow) {
  SignWorld w;
  EXPECT_FALSE(w.sign->GetObject().ActiveSelf());
  w.sign->Show();
  // 0.5 s at 0.125 s a frame counts down in four frames; the fifth sees 0.
  EXPECT_EQ(w.FramesShown(), 5);

  w.sign->Show();
  w.t.Frames(3);
  w.sign->Show();  // restarts the countdown
  EXPECT_FLOAT_EQ(w.sign->showTimeLeft, 0.5f);
  EXPECT_EQ(w.FramesShown(), 5);

  w.sign->Show();
  w.t.Frame();
  w.sign->Hide();
  EXPECT_FALSE(w.sign->GetObject().ActiveSelf());
  EXPECT_EQ(w.sign->showTimeLeft, 0);
}

TEST(BackpackFullUI, ThePivotTurnsWithTheCharacterOnlyUnderTheThirdPersonCamera) {
  struct Case {
    bool thirdPerson;
    engine::Vec3 forward;  // the pivot's world forward
  };
  for (const Case& c : {Case{false, {0, 0, 1}}, Case{true, {1, 0, 0}}}) {
    SignWorld w;
    engine::Object& cameras = w.t->CreateObject("Cameras");
    auto& game = cameras.AddComponent<GameCamera>();
    game.topDownCamera = &cameras.AddChild("TopDown").AddComponent<TopDownCamera>();
    game.thirdPersonCamera = &cameras.AddChild("ThirdPerson").AddComponent<ThirdPersonCamera>();
    game.topDownCamera->SetEnabled(!c.thirdPerson);
    game.thirdPersonCamera->SetEnabled(c.thirdPerson);
    w.sign->Show();
    w.t.Frame();
    const engine::Vec3 forward = w.pivot->GetTransform().Forward();
    EXPECT_NEAR(glm::distance(forward, c.forward), 0, 1e-4f) << c.thirdPerson;
    if (c.thirdPerson) {
      EXPECT_NEAR(glm::distance(w.pivot->GetTransform().LocalEulerAngles(), engine::Vec3(0)), 0,
                  1e-3f);
    }
  }
}

}  // namespace
}  // namespace vorn
