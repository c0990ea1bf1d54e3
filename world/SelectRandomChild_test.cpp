/*
 * Builds objects with four children over many rounds and checks that one active child is left each
 * time, and that each of the four gets its turn.
 */
#include "world/SelectRandomChild.h"

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

TEST(SelectRandomChild, KeepsExactlyOneActiveChild) {
  engine::testing::TestRuntime t;
  bool kept[4] = {};
  for (int round = 0; round < 40; ++round) {
    auto root = engine::Object::Create("Choice");
    for (int i = 0; i < 4; ++i)
      root->AddChild(std::to_string(i));
    root->AddComponent<SelectRandomChild>();
    engine::Object& added = t->AddToScene(std::move(root));
    t.Frame();
    ASSERT_EQ(added.ChildCount(), 1);
    EXPECT_TRUE(added.Child(0).ActiveSelf());
    // The children are named "0" to "3", so the survivor's name is its original index.
    kept[std::stoi(added.Child(0).Name())] = true;
  }
  EXPECT_TRUE(kept[0] && kept[1] && kept[2] && kept[3]);
}

}  // namespace
}  // namespace vorn
