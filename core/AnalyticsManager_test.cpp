/*
 * Steps the clock in 0.25 s frames to check which pauses and returns are recorded and when the
 * session start moves.
 */
#include "core/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "core/CoreTestWorld.h"

namespace vorn {
namespace {

TEST(AnalyticsManagerTest, SessionsStartOnlyOnAReturnTwoSecondsAfterTheLastStart) {
  testing::CoreTestWorld world;
  // Replaces the world's own scene list with a single scene that holds just the manager.
  world.rt().SetBuildList({{"Analytics", [](engine::Runtime&) {
                              std::vector<std::unique_ptr<engine::Object>> roots;
                              roots.push_back(engine::Object::Create("Analytics"));
                              roots.back()->AddComponent<AnalyticsManager>();
                              return roots;
                            }}});
  world.rt().LoadSceneNow(0);
  AnalyticsManager* manager = AnalyticsManager::Instance();
  ASSERT_NE(manager, nullptr);
  const int64_t start = manager->sessionStart;
  world.t.SetFrameTime(0.25f);

  world.t.Frames(4);  // 1 s
  world.rt().SetApplicationPaused(true);
  world.rt().SetApplicationPaused(false);  // back 1 s after the start: nothing new
  EXPECT_EQ(manager->sessionStart, start);
  // The whole list is compared, so this also shows that neither the launch nor the quick return
  // recorded a start.
  EXPECT_EQ(world.analytics->Names(), std::vector<std::string>{"Session:ended:1"});

  world.t.Frames(296);  // 75 s after the start
  world.rt().SetApplicationPaused(true);
  EXPECT_EQ(world.analytics->Names().back(), "Session:ended:75");
  EXPECT_EQ(manager->sessionStart, start);
  // Four frames while paused take the clock from 75 s to 76 s, which becomes the new start.
  world.t.Frames(4);
  world.rt().SetApplicationPaused(false);
  EXPECT_EQ(world.analytics->Names().back(), "Session:started");
  EXPECT_EQ(manager->sessionStart, start + 76);
}

}  // namespace
}  // namespace vorn
