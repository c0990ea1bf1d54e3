// The shared generator: same seed, same sequence; range ends as documented.

#include <gtest/gtest.h>

#include "engine/random/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedGivesTheSameSequenceOnEveryPlatform) {
  Random a(42);
  Random b(42);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
  // Pinned values: a change here changes every generated level.
  Random c(1);
  EXPECT_EQ(c.NextUInt(), 2442144158u);
  EXPECT_EQ(c.NextUInt(), 3238099751u);
  EXPECT_EQ(c.NextUInt(), 3819917871u);
  Random d(1);
  // Same first word as above: 2442144158 >> 8 is 9539625, and dividing by 16777215 gives 0.568606.
  EXPECT_FLOAT_EQ(d.Value(), 0.56860602f);
  // Uses the second word: 3238099751 * 100 >> 32 is 75. This also pins that Value consumes exactly
  // one word.
  EXPECT_EQ(d.Range(0, 100), 75);
  EXPECT_NE(Random(2).NextUInt(), 2442144158u);
}

TEST(Random, IntegerRangesExcludeTheUpperEndAndFloatRangesIncludeBoth) {
  Random r(7);
  // The bounds checks alone would pass for a generator that never reached an end, so both ends
  // must also turn up.
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 6;
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(r.Range(5, 5), 5);
  // A reversed integer range gives min and is not swapped.
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 10000; ++i) {
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, UnitVectorsHaveUnitLength) {
  Random r(3);
  for (int i = 0; i < 100; ++i) {
    EXPECT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
    // Points may lie anywhere inside, so only the upper bound is checked, with slack for rounding.
    EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-5f);
    EXPECT_NEAR(glm::length(r.Rotation()), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
