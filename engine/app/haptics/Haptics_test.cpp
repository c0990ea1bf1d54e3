/*
 * Drives the feedback component through a test runtime and reads back what the Haptics module
 * recorded: kinds, patterns, counts and times. Most tests build a Scene, which adds the module,
 * loads a scene whose one object carries the component and runs a frame before the first tap. One
 * test leaves the module out to show that the component then does nothing and logs no error.
 */
#include "engine/app/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/app/haptics/HapticFeedback.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

struct Scene {
  testing::TestRuntime t;
  // Members are initialised in declaration order, so t exists by the time the module is added
  // through it.
  Haptics& haptics = t->AddModule<Haptics>();
  HapticFeedback* feedback = nullptr;

  Scene() {
    // The builder runs when the scene loads, so feedback stays null until LoadSceneNow below.
    t.SetScenes({[this](Object& root) {
      feedback = &root.AddChild("Haptics").AddComponent<HapticFeedback>();
    }});
    t->LoadSceneNow(0);
    t.Frame();
  }
};

TEST(Haptics, EachCallOfTheFeedbackSendsItsOwnVibration) {
  struct Case {
    const char* method;
    std::function<void(HapticFeedback&)> call;
    HapticKind kind;
    std::vector<int> pattern;
  };
  const std::vector<Case> cases = {
      {"Light", [](HapticFeedback& f) { f.Light(); }, HapticKind::Light, {Haptics::kLightMs}},
      {"Medium", [](HapticFeedback& f) { f.Medium(); }, HapticKind::Medium, {Haptics::kMediumMs}},
      {"Strong", [](HapticFeedback& f) { f.Strong(); }, HapticKind::Strong, {Haptics::kStrongMs}},
      {"PlayPattern",
       [](HapticFeedback& f) { f.PlayPattern(); },
       HapticKind::Pattern,
       {40, 60, 40, 60, 120}},
  };
  Scene s;
  ASSERT_LT(Haptics::kLightMs, Haptics::kMediumMs);
  ASSERT_LT(Haptics::kMediumMs, Haptics::kStrongMs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    c.call(*s.feedback);
    ASSERT_FALSE(s.haptics.Recent().empty());
    EXPECT_EQ(s.haptics.Recent().back().kind, c.kind);
    EXPECT_EQ(s.haptics.Recent().back().pattern, c.pattern);
    // Each kind stands once in the table, so its count is exactly 1 after its own call.
    EXPECT_EQ(s.haptics.Count(c.kind), 1);
  }
  EXPECT_EQ(s.haptics.Recent().size(), cases.size());
}

TEST(Haptics, LightTapsAreCappedAtTenASecondInRealTime) {
  Scene s;
  // A pickup every frame at 60 frames a second, for two seconds.
  for (int frame = 0; frame < 120; ++frame) {
    s.feedback->Light();
    // The second tap falls in the same frame, at the same time as the first, so the gap drops it.
    s.feedback->Light();
    s.t.Frame();
  }
  // 240 taps are asked for, but two seconds at one per 0.1 s let 20 through.
  EXPECT_EQ(s.haptics.Count(HapticKind::Light), 20);
  // Twenty calls fit in the 32 that are kept, so the loop checks every gap.
  const auto& recent = s.haptics.Recent();
  for (size_t i = 1; i < recent.size(); ++i)
    EXPECT_GE(recent[i].at - recent[i - 1].at, Haptics::kLightMinGap - 1e-6) << i;
  // The cap is for light taps only: a burst of hits is felt hit by hit.
  for (int i = 0; i < 3; ++i)
    s.feedback->Strong();
  EXPECT_EQ(s.haptics.Count(HapticKind::Strong), 3);
}

TEST(Haptics, SwitchedOffItIsSilentAndSwitchedOnAgainItFeelsAtOnce) {
  Scene s;
  s.haptics.SetEnabled(false);
  EXPECT_FALSE(s.haptics.Enabled());
  s.feedback->Light();
  s.feedback->Medium();
  s.feedback->Strong();
  s.feedback->PlayPattern();
  EXPECT_TRUE(s.haptics.Recent().empty());
  s.haptics.SetEnabled(true);
  // A tap dropped while off does not hold back the next one.
  s.feedback->Light();
  // No frame has passed since the tap made while off; had that one started the gap, this count
  // would be 0.
  EXPECT_EQ(s.haptics.Count(HapticKind::Light), 1);
}

TEST(Haptics, WithoutTheModuleTheFeedbackDoesNothing) {
  testing::TestRuntime t;
  HapticFeedback* feedback = nullptr;
  t.SetScenes(
      {[&](Object& root) { feedback = &root.AddChild("Haptics").AddComponent<HapticFeedback>(); }});
  t->LoadSceneNow(0);
  t.Frame();
  feedback->Light();
  feedback->PlayPattern();
  EXPECT_TRUE(Log::Errors().empty());
}

TEST(Haptics, AnAuthoredPatternOutOfBoundsIsClampedWithAnErrorLine) {
  Scene s;
  // Breaks each limit at once: 20 steps against 16, 5000 ms against 1000, and -3 below zero.
  s.feedback->pattern = std::vector<int>(Haptics::kMaxPatternSteps + 4, 5000);
  s.feedback->pattern[0] = -3;
  s.feedback->OnValidate();
  EXPECT_FALSE(Log::Errors().empty());
  ASSERT_EQ(s.feedback->pattern.size(), Haptics::kMaxPatternSteps);
  EXPECT_EQ(s.feedback->pattern[0], 0);
  EXPECT_EQ(s.feedback->pattern[1], Haptics::kMaxStepMs);
}

}  // namespace
}  // namespace engine
