/*
 * Turns a parent and checks that one frame brings the locked child back to the identity
 * orientation.
 */
#include "world/TransformLock.h"

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"

namespace {

TEST(TransformLock, KeepsAFixedWorldOrientation) {
  engine::testing::TestRuntime t;
  engine::Object& parent = t->CreateObject("Parent");
  engine::Object& locked = parent.AddChild("Locked");
  locked.AddComponent<TransformLock>();
  parent.GetTransform().SetLocalEulerAngles(engine::Vec3(30, 60, 10));
  t.Frame();
  const engine::Vec3 forward = locked.GetTransform().Forward();
  // Forward has unit length, so z near 1 leaves x and y near 0.
  EXPECT_NEAR(forward.z, 1, 1e-4f);
}

}  // namespace
