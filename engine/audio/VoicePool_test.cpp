#include "engine/audio/VoicePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(VoicePool, ABurstStealsTheOldestEqualVoiceAndNeverAHigherOne) {
  VoicePool pool(4);
  std::vector<bool> busy(4, false);
  auto sounding = [&](size_t i) { return busy[i]; };
  auto play = [&](int priority) {
    auto v = pool.Claim(priority, sounding);
    if (v) busy[*v] = true;
    return v;
  };
  ASSERT_EQ(play(10), 0u);  // the jingle
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(play(0), static_cast<size_t>(i + 1));  // free voices first
  // Full: chunks take each other's voices in turn, oldest first.
  std::vector<size_t> stolen;
  for (int i = 0; i < 50; ++i)
    stolen.push_back(*play(0));
  for (size_t i = 0; i < stolen.size(); ++i)
    EXPECT_EQ(stolen[i], 1 + i % 3);
  EXPECT_EQ(pool.PriorityOf(0), 10);  // the jingle kept its voice

  // A sound below everything playing is dropped; a higher one steals a lower one.
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(play(5));
  EXPECT_FALSE(play(0));
  const auto loud = play(20);
  ASSERT_TRUE(loud);
  EXPECT_NE(*loud, 0u);
  EXPECT_EQ(pool.PriorityOf(0), 10);
  // A voice that went quiet is reused before anything is stolen.
  busy[2] = false;
  EXPECT_EQ(play(0), 2u);
}

}  // namespace
}  // namespace engine
