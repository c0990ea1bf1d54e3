// The won camera's push-in: the field of view narrows, easing out, while the
// camera's object is active, ends at the set share, and is authored again
// once the object is deactivated, so the next activation starts afresh.

#include "ui/CameraPushIn.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/VirtualCamera.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

TEST(CameraPushIn, NarrowsTheViewEasingOutAndGivesTheAuthoredOneBackWhenDeactivated) {
  engine::testing::TestRuntime t{0.05f};
  auto root = engine::Object::Create("WonCamera");
  root->SetActive(false);
  auto& camera = root->AddComponent<engine::VirtualCamera>();
  camera.lens.fieldOfView = 50;
  auto& push = root->AddComponent<CameraPushIn>();
  push.zoom = 0.8f;
  push.time = 1;
  engine::Object& object = *root;
  t->AddToScene(std::move(root));
  t.Frames(5);
  EXPECT_FLOAT_EQ(camera.lens.fieldOfView, 50) << "inactive: untouched";

  for (int round = 0; round < 2; ++round) {
    object.SetActive(true);
    t.Frames(10);  // half the time: an ease-out is past half the way
    const float narrowed = 50 - camera.lens.fieldOfView;
    EXPECT_GT(narrowed, 0.6f * 10) << "round " << round;
    EXPECT_LT(narrowed, 10) << "round " << round;
    t.Frames(20);
    EXPECT_FLOAT_EQ(camera.lens.fieldOfView, 40) << "round " << round;
    object.SetActive(false);
    EXPECT_FLOAT_EQ(camera.lens.fieldOfView, 50) << "round " << round;
  }
}

}  // namespace
}  // namespace vorn
