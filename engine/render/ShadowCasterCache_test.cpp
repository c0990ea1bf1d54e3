// Which casters the kept shadow map holds, and when it must be drawn again.

#include "engine/render/ShadowCasterCache.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

using Caster = ShadowCasterCache::Caster;
constexpr int kStill = ShadowCasterCache::kStillFrames;

// Only the addresses of these serve as caster ids; the values are never read.
const int kTree = 1, kRock = 2, kBush = 3;

// The id is taken by reference so that &id is the constant's own address, the same in each frame.
// By value it would be the address of a parameter that is gone after the call.
Caster At(const int& id, float x, bool reaches = true) {
  Caster c;
  c.id = &id;
  c.model = glm::translate(Mat4(1), Vec3(x, 0, 0));
  c.reaches = reaches;
  return c;
}

// One frame with these casters; whether the kept map was due after it.
bool Frame(ShadowCasterCache& cache, const std::vector<Caster>& casters, bool refitted = false) {
  cache.BeginFrame(refitted);
  for (const Caster& c : casters)
    cache.Sort(c);
  return cache.KeptMapDue();
}

// Frames with the same casters until the kept map has settled.
void Settle(ShadowCasterCache& cache, const std::vector<Caster>& casters) {
  // The first frame only adds the casters with a count of 0; the next kStill frames raise it to
  // kStill, and the last of them makes the map due. With kStill at 10 that is 11 frames, so the
  // one after must be quiet.
  for (int i = 0; i < kStill + 1; ++i)
    Frame(cache, casters);
  ASSERT_FALSE(Frame(cache, casters)) << "settled";
}

TEST(ShadowCasterCache, ACasterJoinsTheKeptMapAfterStandingStillAndLeavesItWhenItMoves) {
  ShadowCasterCache cache;
  EXPECT_TRUE(Frame(cache, {At(kTree, 0)})) << "the first frame draws the kept map";
  int frames = 1;
  bool still = false;
  // The bound of 100 ends the loop if the tree never comes to rest; the frame count below then
  // fails instead of the test hanging.
  while (!still && frames < 100) {
    cache.BeginFrame(false);
    still = cache.Sort(At(kTree, 0));
    const bool due = cache.KeptMapDue();
    ++frames;
    EXPECT_EQ(due, still) << "the kept map is drawn again the frame the tree joins it";
  }
  EXPECT_EQ(frames, kStill + 1);
  EXPECT_FALSE(Frame(cache, {At(kTree, 0)})) << "nothing changed";

  cache.BeginFrame(false);
  // Poses are compared exactly, so even a hundredth of a unit counts as a move.
  EXPECT_FALSE(cache.Sort(At(kTree, 0.01f))) << "a moved caster is drawn every frame";
  EXPECT_TRUE(cache.KeptMapDue()) << "and taken out of the kept map";
  EXPECT_FALSE(Frame(cache, {At(kTree, 0.02f)})) << "it was out of the kept map already";
}

// What changes in a settled scene of a tree and a rock, and whether the kept
// map must be drawn again for it.
TEST(ShadowCasterCache, TheKeptMapIsDueWhenWhatItHoldsChanges) {
  struct Case {
    const char* name;
    std::vector<Caster> next;
    bool refitted;
    bool due;
  };
  // Both variants keep the rock's pose, so only the cut or the mesh version can make the map due.
  Caster printing = At(kRock, 5);
  printing.cut = 1.5f;
  Caster newMesh = At(kRock, 5);
  newMesh.meshVersion = 7;
  const Case cases[] = {
      {"nothing changes", {At(kTree, 0), At(kRock, 5)}, false, false},
      {"the map is fitted anew", {At(kTree, 0), At(kRock, 5)}, true, true},
      {"the rock goes away", {At(kTree, 0)}, false, true},
      {"the rock moves", {At(kTree, 0), At(kRock, 6)}, false, true},
      {"the rock's print grows", {At(kTree, 0), printing}, false, true},
      {"the rock's mesh changes", {At(kTree, 0), newMesh}, false, true},
      {"a new caster comes (drawn every frame at first)",
       {At(kTree, 0), At(kRock, 5), At(kBush, 9)},
       false,
       false},
  };
  for (const Case& c : cases) {
    ShadowCasterCache cache;
    // Each case gets its own settled cache, since the frame under test changes what is tracked and
    // would leak into the next case.
    Settle(cache, {At(kTree, 0), At(kRock, 5)});
    EXPECT_EQ(Frame(cache, c.next, c.refitted), c.due) << c.name;
  }
}

TEST(ShadowCasterCache, CastersOutsideTheMapNeverMakeItDue) {
  ShadowCasterCache cache;
  Settle(cache, {At(kTree, 0), At(kRock, 500, false)});
  EXPECT_FALSE(Frame(cache, {At(kTree, 0), At(kRock, 501, false)})) << "moved out there";
  // The move to 501 reset the rock's count, so it has to settle again before its removal tests a
  // still caster that does not reach the map.
  Settle(cache, {At(kTree, 0), At(kRock, 501, false)});
  EXPECT_FALSE(Frame(cache, {At(kTree, 0)})) << "gone from out there";
  EXPECT_EQ(cache.Tracked(), 1u) << "and forgotten";
}

TEST(ShadowCasterCache, ACasterMissingForAFrameStartsOverAsMoving) {
  ShadowCasterCache cache;
  Settle(cache, {At(kTree, 0)});
  // The empty frame erases the still tree's entry, which is what makes the map due.
  EXPECT_TRUE(Frame(cache, {})) << "hidden";
  cache.BeginFrame(false);
  // The old pose went with the entry, so standing in the same place earns no credit.
  EXPECT_FALSE(cache.Sort(At(kTree, 0))) << "shown again where it was";
  EXPECT_FALSE(cache.KeptMapDue());
  cache.Clear();
  EXPECT_TRUE(Frame(cache, {At(kTree, 0)})) << "cleared: the kept map starts over";
}

}  // namespace
}  // namespace engine
