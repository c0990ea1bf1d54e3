/*
 * Checks the spin with fixed frame times and then calls OnValidate directly on good and bad pairs
 * of references.
 */
#include "world/Rotator.h"

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Vec3;

TEST(Rotator, SpinsAboutTheAxisChildsRightAxisInWorldSpace) {
  engine::testing::TestRuntime t(0.25f);
  engine::Object& root = t->CreateObject("Rotator");
  engine::Object& target = root.AddChild("Target");
  engine::Object& axis = root.AddChild("Axis");
  axis.GetTransform().SetLocalEulerAngles(Vec3(0, -90, 0));  // right now points along +z
  Rotator& r = root.AddComponent<Rotator>();
  r.transformToRotate = &target;
  r.rotationAxisTransform = &axis;
  r.rotationSpeed = 90;
  // Four frames of 0.25 s at 90 degrees per second turn the target by 22.5 degrees each, 90 in
  // all. A quarter turn about +z carries up from +y to -x.
  t.Frames(4);
  const Vec3 up = target.GetTransform().Up();
  EXPECT_NEAR(up.x, -1, 1e-4f);
  EXPECT_NEAR(up.y, 0, 1e-4f);
}

TEST(Rotator, ValidationKeepsOnlyDistinctDirectChildren) {
  engine::testing::TestRuntime t;
  engine::Object& root = t->CreateObject("Rotator");
  engine::Object& child = root.AddChild("Child");
  engine::Object& grandchild = child.AddChild("Grandchild");
  Rotator& r = root.AddComponent<Rotator>();

  // The object is not its own child, so it is dropped as a target.
  r.transformToRotate = &root;
  r.rotationAxisTransform = &child;
  r.OnValidate();
  EXPECT_FALSE(r.transformToRotate);

  // The child is a valid target, but it cannot serve as its own axis, so only the axis is cleared.
  r.transformToRotate = &child;
  r.rotationAxisTransform = &child;
  r.OnValidate();
  EXPECT_TRUE(r.transformToRotate);
  EXPECT_FALSE(r.rotationAxisTransform);

  // The target is still the valid child here, so the check goes on to the axis and rejects it for
  // its depth.
  r.rotationAxisTransform = &grandchild;
  r.OnValidate();
  EXPECT_FALSE(r.rotationAxisTransform);
}

}  // namespace
}  // namespace vorn
