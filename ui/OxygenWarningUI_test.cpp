// An oxygen warning reads its threshold, rises and removes itself.

#include "ui/OxygenWarningUI.h"

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

TEST(OxygenWarningUI, ReadsThePercentRisesFadeDistanceOverFadeTimeThenIsDestroyed) {
  engine::testing::TestRuntime t(0.125f);
  engine::Object& root = t->CreateObject("Warning");
  root.GetTransform().SetPosition({1, 2, 3});
  auto& warning = root.AddComponent<OxygenWarningUI>();
  warning.fadeTime = 1;
  warning.fadeDistance = 2;
  warning.percentOxygenLeftText = &root.AddChild("Percent").AddComponent<engine::UiLabel>();
  warning.SetPercentOxygenLeft(25);
  EXPECT_EQ(warning.percentOxygenLeftText->text, "25%");

  engine::Ref<engine::Object> alive = &root;
  t.Frame();
  EXPECT_EQ(warning.startingPosition, engine::Vec3(1, 2, 3));
  EXPECT_EQ(warning.targetPosition, engine::Vec3(1, 4, 3));
  t.Frames(4);  // half its life
  EXPECT_FLOAT_EQ(root.GetTransform().Position().y, 3.0f);
  t.Frames(3);
  ASSERT_TRUE(alive);
  t.Frame();  // a full life: at the top, and removed at the frame's end
  EXPECT_FALSE(alive);
}

TEST(OxygenWarningUI, ALifetimeOfZeroGoesStraightToTheTopAndAway) {
  engine::testing::TestRuntime t;
  engine::Object& root = t->CreateObject("Warning");
  auto& warning = root.AddComponent<OxygenWarningUI>();
  warning.fadeTime = 0;
  warning.fadeDistance = 1;
  engine::Ref<engine::Object> alive = &root;
  t.Frame();
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace vorn
