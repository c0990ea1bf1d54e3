// A block visual's amounts stay within 0 .. its maximum.

#include "economy/Block.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Block, AmountsAreClampedIntoZeroToTheMaximum) {
  struct Case {
    int max, amount;  // set in this order
    int newMax;       // then the maximum again
    int afterAmount, afterNewMax;
  };
  const Case cases[] = {
      {10, 4, 10, 4, 4},     // within range
      {10, 12, 10, 10, 10},  // above the maximum
      {10, -3, 10, 0, 0},    // below zero
      {10, 8, 5, 8, 5},      // a lower maximum pulls the amount down
      {10, 8, -2, 8, 0},     // a negative maximum leaves only 0
  };
  for (const Case& c : cases) {
    Block b;
    b.SetMaxAmountOfResources(c.max);
    b.SetResourcesAmount(c.amount);
    EXPECT_EQ(b.ResourcesAmount(), c.afterAmount) << c.max << " " << c.amount;
    b.SetMaxAmountOfResources(c.newMax);
    EXPECT_EQ(b.ResourcesAmount(), c.afterNewMax) << c.newMax;
    EXPECT_EQ(b.MaxAmountOfResources(), c.newMax);
  }
}

}  // namespace
}  // namespace vorn
