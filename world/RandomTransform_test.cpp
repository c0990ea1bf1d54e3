/*
 * Checks which parts of a pose reach the transform, that each entry can be picked, and that an
 * empty list is logged. The results are read right after AddToScene without running a frame, so
 * the tests count on Awake having run by then.
 */
#include "world/RandomTransform.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Vec3;

// With a single pose in the list the pick has one possible outcome. The start position (5, 5, 5)
// differs from the poses used, so a kept position can be told from an applied one.
engine::Transform& AddWithPose(engine::testing::TestRuntime& t, const Vec3& position) {
  auto root = engine::Object::Create("Varied");
  root->GetTransform().SetLocalPosition(Vec3(5, 5, 5));
  root->AddComponent<RandomTransform>().transforms.push_back(
      {position, Vec3(0, 45, 0), Vec3(2, 3, 4)});
  return t->AddToScene(std::move(root)).GetTransform();
}

TEST(RandomTransform, AppliesThePositionOnlyWhenNoComponentIsZero) {
  engine::testing::TestRuntime t;
  engine::Transform& kept = AddWithPose(t, Vec3(0, 2, 0));
  engine::Transform& moved = AddWithPose(t, Vec3(1, 2, 3));
  EXPECT_EQ(kept.LocalPosition(), Vec3(5, 5, 5));
  EXPECT_EQ(moved.LocalPosition(), Vec3(1, 2, 3));
  for (engine::Transform* tr : {&kept, &moved}) {
    EXPECT_NEAR(tr->LocalEulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(tr->LocalScale(), Vec3(2, 3, 4));
  }
}

TEST(RandomTransform, PicksEveryEntryAndReportsAnEmptyList) {
  engine::testing::TestRuntime t;
  bool seen[3] = {false, false, false};
  for (int i = 0; i < 60; ++i) {
    auto root = engine::Object::Create("Varied");
    auto& rt = root->AddComponent<RandomTransform>();
    // Entry k has the uniform scale k + 1, so the scale read back names the entry: a scale of 3
    // marks seen[2].
    for (int k = 0; k < 3; ++k)
      rt.transforms.push_back({Vec3(1), Vec3(0), Vec3(float(k + 1))});
    const float scale = t->AddToScene(std::move(root)).GetTransform().LocalScale().x;
    seen[static_cast<int>(scale) - 1] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);

  engine::Log::Clear();
  auto empty = engine::Object::Create("Empty");
  empty->AddComponent<RandomTransform>();
  t->AddToScene(std::move(empty));
  // The log was cleared just before, so this is the one error from the empty list.
  EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

}  // namespace
}  // namespace vorn
