// A MoveList tells its reader which followed transforms moved, without a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

using testing::TestRuntime;

// A reader's turn: what moved, read (as a reader of poses does) and settled.
std::vector<uint32_t> Take(MoveList& list, const Transform* read = nullptr) {
  std::vector<uint32_t> out;
  list.Take(out);
  if (read) (void)read->Position();
  list.Settle(out);
  std::sort(out.begin(), out.end());
  return out;
}

// Each way a world pose can change lists the followed transform once, also
// when an ancestor was stale already; reading poses and moving unfollowed
// transforms lists nothing.
TEST(MoveList, ListsAFollowedTransformOnceForEveryKindOfMove) {
  TestRuntime t;
  Object& root = t->CreateObject("root");
  Object& mid = t->CreateObject("mid", &root);
  Object& leaf = t->CreateObject("leaf", &mid);
  Object& other = t->CreateObject("other");
  Object& sibling = t->CreateObject("sibling", &mid);
  const Transform* seen = &leaf.GetTransform();
  MoveList list;
  const uint32_t slot = list.Follow(leaf.GetTransform());
  EXPECT_EQ(Take(list, seen), std::vector<uint32_t>{slot});  // stale when followed
  EXPECT_TRUE(Take(list, seen).empty());

  const std::pair<const char*, std::function<void()>> moves[] = {
      {"own edit",
       [&] {
         leaf.GetTransform().SetLocalPosition({1, 0, 0});
       }},
      {"own edit twice",
       [&] {
         leaf.GetTransform().SetLocalPosition({2, 0, 0});
         leaf.GetTransform().SetLocalRotation(math::Euler(0, 10, 0));
       }},
      {"parent edit", [&] { mid.GetTransform().SetLocalRotation(math::Euler(0, 30, 0)); }},
      {"root edit",
       [&] {
         root.GetTransform().SetLocalScale({2, 2, 2});
       }},
      // Nobody reads the root between its edits: only the first turns it stale.
      {"stale root edited twice",
       [&] {
         root.GetTransform().SetLocalPosition({0, 1, 0});
         root.GetTransform().SetLocalPosition({0, 2, 0});
       }},
      {"reparent", [&] { mid.GetTransform().SetParent(&other.GetTransform()); }},
  };
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    move();
    EXPECT_EQ(Take(list, seen), std::vector<uint32_t>{slot});
    (void)root.GetTransform().Position();
    sibling.GetTransform().SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(Take(list, seen).empty());
  }
  // Taken but left unread: settled, it stays listed, so a further edit of the
  // same ancestor (which no longer turns it stale) is not lost.
  other.GetTransform().SetLocalPosition({0, 3, 0});
  EXPECT_EQ(Take(list), std::vector<uint32_t>{slot});
  other.GetTransform().SetLocalPosition({0, 4, 0});
  EXPECT_EQ(Take(list, seen), std::vector<uint32_t>{slot});
  EXPECT_TRUE(Take(list, seen).empty());
}

// Followers share a slot and are counted; a slot lives until its last
// follower leaves, and a transform that is gone is never reported.
TEST(MoveList, FollowersShareASlotThatOutlivesTheirTransform) {
  TestRuntime t;
  Object& a = t->CreateObject("a");
  Object& b = t->CreateObject("b");
  MoveList list;
  const uint32_t slotA = list.Follow(a.GetTransform());
  EXPECT_EQ(list.Follow(a.GetTransform()), slotA);
  const uint32_t slotB = list.Follow(b.GetTransform());
  EXPECT_NE(slotA, slotB);
  MoveList otherList;
  EXPECT_EQ(otherList.Follow(a.GetTransform()), MoveList::kNoSlot);
  (void)b.GetTransform().Position();
  (void)Take(list, &a.GetTransform());

  list.Unfollow(slotA);  // one of two followers left
  a.GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(Take(list, &a.GetTransform()), std::vector<uint32_t>{slotA});
  list.Unfollow(slotA);
  a.GetTransform().SetLocalPosition({2, 0, 0});
  EXPECT_TRUE(Take(list).empty());
  EXPECT_EQ(list.Follow(b.GetTransform()), slotB);

  b.GetTransform().SetLocalPosition({1, 0, 0});  // listed, then destroyed
  t->Destroy(b);
  t.Frame();
  EXPECT_TRUE(Take(list).empty());
  list.Unfollow(slotB);
  list.Unfollow(slotB);
  // The freed slots are handed out again.
  Object& c = t->CreateObject("c");
  const uint32_t slotC = list.Follow(c.GetTransform());
  EXPECT_TRUE(slotC == slotA || slotC == slotB);
  EXPECT_EQ(list.SlotCount(), 2u);
}

}  // namespace
}  // namespace engine
