/*
 * Counts how many objects of a batch outlive their first frame at a given chance, for both ends
 * and the middle of the scale.
 */
#include "world/RandomDestroy.h"

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

int Survivors(float chance, int count) {
  engine::testing::TestRuntime t;
  std::vector<engine::Ref<engine::Object>> made;
  for (int i = 0; i < count; ++i) {
    auto root = engine::Object::Create("Maybe");
    root->AddComponent<RandomDestroy>().percentageChanceToDestroy = chance;
    made.emplace_back(&t->AddToScene(std::move(root)));
  }
  // Destroyed objects are gone once the frame has ended, so their references read empty below.
  t.Frame();
  int alive = 0;
  for (const auto& o : made) {
    if (!o) continue;
    ++alive;
    EXPECT_EQ(o->GetComponent<RandomDestroy>(), nullptr);  // removes itself
  }
  return alive;
}

TEST(RandomDestroy, ZeroNeverDestroysAndHundredAlwaysDoes) {
  EXPECT_EQ(Survivors(0, 50), 50);
  EXPECT_EQ(Survivors(100, 50), 0);
  const int half = Survivors(50, 200);
  // About 100 of 200 should survive, with a standard deviation near 7, so both bounds lie more
  // than five deviations away.
  EXPECT_GT(half, 60);
  EXPECT_LT(half, 140);
}

}  // namespace
}  // namespace vorn
