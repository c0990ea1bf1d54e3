// The screen manager driven frame by frame: which animation a switch uses,
// how long queued and simultaneous switches take, what is shown meanwhile,
// dropped requests and the authored-list rules.

#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"

namespace vorn {
namespace {

using Screen = UIManager::ScreenType;
using Transition = UIManager::ScreenTransitionData;

// Fixed step handed to the runtime, so times turn into frame counts: 0.5 s is 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Rotation, scale and opacity keep their defaults, so a test sets those on the result when it
// needs them.
Transition Slide(float time, engine::Vec3 from, engine::Vec3 to) {
  Transition t;
  t.time = time;
  t.startAnchoredPosition = from;
  t.endAnchoredPosition = to;
  return t;
}

// GameEvents, settings and a manager with its five screens, all hidden.
struct ScreensFixture : ::testing::Test {
  // Build writes to AssetAccessor::Settings(), so the settings must be packaged first. The runtime
  // `t` is declared further down but is already constructed here, because members are initialised
  // before the constructor body runs.
  ScreensFixture() { PackageSettings(t.rt(), std::make_shared<GameSettings>()); }

  // Call once per test, after setting `configure`. The object tree is filled and configured before
  // it enters the scene, so the manager starts with its lists complete, as it would with authored
  // content.
  void Build(bool fpsCounterEnabled = false) {
    AssetAccessor::Settings()->FPSCounterEnabled = fpsCounterEnabled;
    auto root = engine::Object::Create("Game");
    events = &root->AddComponent<GameEvents>();
    engine::Object& ui = root->AddChild("UI");
    ui.AddComponent<engine::Canvas>();
    manager = &ui.AddComponent<UIManager>();
    // The cast relies on screen types numbering from 1 without gaps; the validation test expects
    // the same numbering.
    for (int i = 1; i <= UIManager::kScreenCount; ++i) {
      engine::Object& screen = ui.AddChild("Screen" + std::to_string(i));
      manager->screens.push_back({static_cast<Screen>(i), &screen.AddComponent<engine::UiRect>()});
    }
    fps = &ui.AddChild("FPS");
    manager->FPSCounterScreen = fps;
    configure(*manager);
    // Ownership moves to the scene here; `events`, `manager` and `fps` stay as plain observers of
    // objects inside it.
    t->AddToScene(std::move(root));
    // The plus sign turns the lambda into a plain function pointer, which cannot capture the
    // fixture. That is why the completions go to a static list.
    manager->onTransitionComplete.AddListener(+[](Screen s) { Completed().push_back(s); });
    // The list outlives each test, so entries of the previous one must go before this one counts.
    Completed().clear();
    t.Frame();  // so the frame time is set when the first event is raised
  }

  // One list for the whole test process, emptied only by Build.
  static std::vector<Screen>& Completed() {
    static std::vector<Screen> completed;
    return completed;
  }
  // Has no null check: the type must be in the manager's list, so Screen::None must not be passed.
  engine::UiRect& Rect(Screen s) { return *manager->GetScreenDatumForType(s)->screenRect; }
  bool Shown(Screen s) { return Rect(s).GetObject().ActiveSelf(); }
  // Frames until the next completion (or the limit).
  int FramesToComplete(int limit = 600) {
    // Only completions after this point count. A switch that already ended inside Invoke is
    // missed, and the loop then runs to its limit.
    size_t before = Completed().size();
    int n = 0;
    while (Completed().size() == before && n < limit) {
      t.Frame();
      ++n;
    }
    return n;
  }
  // Waits for each switch before raising the next event, since a request made during a switch is
  // dropped. A failed ASSERT here leaves only this helper; the calling test goes on.
  void ReachMainMenu() {
    events->onLevelAwake.Invoke();
    FramesToComplete();
    events->onLevelGenerationComplete.Invoke();
    FramesToComplete();
    ASSERT_EQ(manager->CurrentScreenType(), Screen::MainMenu);
  }

  // Replaced by a test before Build; changes made to it afterwards have no effect.
  std::function<void(UIManager&)> configure = [](UIManager&) {};
  engine::testing::TestRuntime t{kFrame};
  GameEvents* events = nullptr;
  UIManager* manager = nullptr;
  engine::Object* fps = nullptr;
};

TEST_F(ScreensFixture, CreationHidesEveryScreenAndShowsTheFpsCounterWhenEnabled) {
  Build(true);
  for (int i = 1; i <= UIManager::kScreenCount; ++i)
    EXPECT_FALSE(Shown(static_cast<Screen>(i)));
  EXPECT_TRUE(fps->ActiveSelf());
  EXPECT_EQ(manager->CurrentScreenType(), Screen::None);
}

TEST_F(ScreensFixture, ARemovedManagerLeavesNoListenerOnTheSceneEvents) {
  Build();
  // The manager's own listener is the only one, which makes the zero counts below meaningful.
  EXPECT_EQ(events->onLevelAwake.ListenerCount(), 1u);
  // Only the UI child is destroyed. GameEvents sits on the parent, so `events` can still be read
  // afterwards.
  t->Destroy(manager->GetObject());
  t.Frame();
  for (const EventWrapper<>* e :
       {&events->onLevelAwake, &events->onLevelGenerationComplete,
        &events->onMainMenuFirstTouchReceived, &events->onGameLost, &events->onGameWonStateEntered})
    EXPECT_EQ(e->ListenerCount(), 0u);
}

TEST_F(ScreensFixture, FirstSwitchPlaysOnlyTheIncomingAnimationFromItsFirstFrame) {
  configure = [](UIManager& m) {
    // There is no outgoing screen on the first switch. If this slide were played anyway, its 1 s
    // would add 60 frames to the 30 expected below.
    m.defaultTransition.fromScreenTransition = Slide(1, {0, 0, 0}, {999, 0, 0});
    m.defaultTransition.toScreenTransition = Slide(0.5f, {0, 100, 0}, {0, 0, 0});
    m.defaultTransition.toScreenTransition.startScale = {2, 2, 2};
    m.defaultTransition.toScreenTransition.endRotation = {0, 0, 360};
  };
  Build();
  EXPECT_FALSE(fps->ActiveSelf());  // the counter is off in these settings
  // The first increment runs inside Invoke. The 30 frames counted below are therefore 29 further
  // increments and the one that ends the routine.
  events->onLevelAwake.Invoke();
  EXPECT_TRUE(manager->isTransitioning);
  EXPECT_TRUE(Shown(Screen::Loading));
  // Already one frame in: 1/30 of the way.
  EXPECT_NEAR(Rect(Screen::Loading).anchoredPosition.y, 100 - 100.0f / 30, 1e-3f);
  EXPECT_NEAR(Rect(Screen::Loading).LocalScale().x, 2 - 1.0f / 30, 1e-4f);
  // 30 increments reach the end values; the routine ends the frame after.
  EXPECT_EQ(FramesToComplete(), 30);
  EXPECT_EQ(Completed(), std::vector<Screen>{Screen::Loading});
  EXPECT_EQ(Rect(Screen::Loading).anchoredPosition, engine::Vec3(0));
  // endScale was never set, so this also pins its default of 1.
  EXPECT_NEAR(Rect(Screen::Loading).LocalScale().x, 1, 1e-5f);
  EXPECT_FALSE(manager->isTransitioning);
  EXPECT_EQ(manager->CurrentScreenType(), Screen::Loading);
}

TEST_F(ScreensFixture, PairSpecificTransitionsWinOverTheDefaultFirstEntryFirst) {
  Build();
  // The incoming time serves as a label that tells which entry the lookup returned; nothing is
  // played in this test.
  auto entry = [](Screen from, Screen to, float time) {
    UIManager::ScreenPairTransitionDataWithScreens e;
    e.fromScreen = from;
    e.toScreen = to;
    e.screenPairTransitionData.toScreenTransition.time = time;
    return e;
  };
  manager->defaultTransition.toScreenTransition.time = 9;
  manager->transitions = {entry(Screen::MainMenu, Screen::Game, 1),
                          entry(Screen::Loading, Screen::MainMenu, 2),
                          entry(Screen::MainMenu, Screen::Game, 3)};
  // MainMenu to Game matches the first and third entries and must give 1, not 3. The value 9 marks
  // the fallback to the default.
  struct Case {
    Screen from, to;
    float time;
  } cases[] = {{Screen::MainMenu, Screen::Game, 1},
               {Screen::Loading, Screen::MainMenu, 2},
               {Screen::Game, Screen::MainMenu, 9},  // the reverse pair has no entry
               {Screen::None, Screen::Loading, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(manager->GetScreenPairTransitionData(c.from, c.to).toScreenTransition.time, c.time)
        << static_cast<int>(c.from) << "->" << static_cast<int>(c.to);
  }
}

// The parameter is the value of isSimultaneous.
class QueuedOrSimultaneous : public ScreensFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(QueuedOrSimultaneous, SwitchTakesTheSumOrTheLongerAndHidesTheOutgoingAtTheFinish) {
  const bool simultaneous = GetParam();
  configure = [&](UIManager& m) {
    UIManager::ScreenPairTransitionDataWithScreens e;
    e.fromScreen = Screen::Loading;
    e.toScreen = Screen::MainMenu;
    // With 0.3 s out and 0.5 s in, a queued switch takes 0.8 s and a simultaneous one 0.5 s.
    e.screenPairTransitionData.fromScreenTransition = Slide(0.3f, {0, 0, 0}, {0, 960, 0});
    e.screenPairTransitionData.toScreenTransition = Slide(0.5f, {-540, 0, 0}, {0, 0, 0});
    e.screenPairTransitionData.isSimultaneous = simultaneous;
    m.transitions.push_back(e);
  };
  Build();
  events->onLevelAwake.Invoke();
  FramesToComplete();
  // Read after Loading is in place, so only the switch to the main menu is timed.
  const double start = t->GetTime().time;
  events->onLevelGenerationComplete.Invoke();
  EXPECT_TRUE(Shown(Screen::Loading));
  // A queued incoming screen stays hidden until the outgoing animation is over.
  EXPECT_EQ(Shown(Screen::MainMenu), simultaneous);
  // Past the outgoing animation: its screen stays, at its end pose.
  t.Frames(25);
  // 25 frames are about 0.42 s: beyond the outgoing 0.3 s, yet before either kind of switch ends
  // at 0.5 s or 0.8 s.
  EXPECT_TRUE(Shown(Screen::Loading));
  EXPECT_EQ(Rect(Screen::Loading).anchoredPosition, engine::Vec3(0, 960, 0));
  EXPECT_TRUE(Shown(Screen::MainMenu));
  FramesToComplete();
  // One and a half frames of slack cover the increment made inside Invoke and the extra frame that
  // ends the routine.
  EXPECT_NEAR(t->GetTime().time - start, simultaneous ? 0.5 : 0.8, 1.5 * kFrame);
  EXPECT_FALSE(Shown(Screen::Loading));
  EXPECT_TRUE(Shown(Screen::MainMenu));
  // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(Completed(), (std::vector<Screen>{Screen::Loading, Screen::MainMenu}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, QueuedOrSimultaneous, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Simultaneous" : "Queued"; });

TEST_F(ScreensFixture, RequestDuringASwitchIsDroppedAndTheManagerStaysOnItsTarget) {
  configure = [](UIManager& m) { m.defaultTransition.toScreenTransition.time = 0.4f; };
  Build();
  events->onLevelAwake.Invoke();
  FramesToComplete();
  events->onLevelGenerationComplete.Invoke();
  // Five frames are about 0.08 s, well inside the 0.4 s animation.
  t.Frames(5);
  events->onMainMenuFirstTouchReceived.Invoke();
  // Two seconds would be enough for this switch and another after it, so a request that was merely
  // postponed would show up as the game screen.
  t.Frames(120);
  EXPECT_EQ(manager->CurrentScreenType(), Screen::MainMenu);
  EXPECT_FALSE(Shown(Screen::Game));
  EXPECT_EQ(Completed(), (std::vector<Screen>{Screen::Loading, Screen::MainMenu}));
}

// Here one screen is both outgoing and incoming, so hiding the outgoing one at the finish must not
// leave it hidden.
TEST_F(ScreensFixture, SwitchToTheCurrentScreenKeepsItShown) {
  configure = [](UIManager& m) {
    m.defaultTransition.fromScreenTransition.time = 0.1f;
    m.defaultTransition.toScreenTransition.time = 0.1f;
  };
  Build();
  ReachMainMenu();
  events->onMainMenuFirstTouchReceived.Invoke();
  FramesToComplete();
  events->onGameLost.Invoke();
  FramesToComplete();
  events->onGameLost.Invoke();  // the lost screen again, e.g. a second death notice
  FramesToComplete();
  EXPECT_EQ(manager->CurrentScreenType(), Screen::GameLost);
  EXPECT_TRUE(Shown(Screen::GameLost));
  EXPECT_FALSE(Shown(Screen::Game));
  EXPECT_EQ(Completed().back(), Screen::GameLost);
}

// No frame runs between the event and the checks, so completion has to come from within Invoke.
// The odd position 7, 8, 9 shows that neither the start nor the end pose is applied.
TEST_F(ScreensFixture, ZeroTimeAnimationOnlyShowsTheScreenAndTheSwitchEndsAtOnce) {
  Build();
  Rect(Screen::Loading).anchoredPosition = {7, 8, 9};
  events->onLevelAwake.Invoke();
  EXPECT_EQ(Completed(), std::vector<Screen>{Screen::Loading});
  EXPECT_TRUE(Shown(Screen::Loading));
  EXPECT_EQ(Rect(Screen::Loading).anchoredPosition, engine::Vec3(7, 8, 9));
}

TEST_F(ScreensFixture, FadeScalesEveryGraphicsOwnOpacityAndRepeatedFadesDoNotCompound) {
  configure = [](UIManager& m) {
    m.defaultTransition.fromScreenTransition.time = 0.5f;
    m.defaultTransition.fromScreenTransition.endAlpha = 0;
    m.defaultTransition.toScreenTransition.time = 0.5f;
    m.defaultTransition.toScreenTransition.startAlpha = 0;
  };
  Build();
  // A half-see-through backdrop on the lost screen and an opaque label in
  // an inactive child: both fade.
  engine::Object& lost = Rect(Screen::GameLost).GetObject();
  auto& backdrop = lost.AddComponent<engine::UiImage>();
  backdrop.color = {0.3f, 0.1f, 0.1f, 0.6f};
  engine::Object& heading = lost.AddChild("Heading");
  heading.SetActive(false);
  auto& label = heading.AddComponent<engine::UiLabel>();
  label.color = {1, 1, 1, 1};
  ReachMainMenu();
  events->onMainMenuFirstTouchReceived.Invoke();
  FramesToComplete();
  heading.SetActive(true);

  // The second round switches the lost screen to itself. Were a faded value taken for the
  // graphic's own opacity, that round would miss 0.6 and 1.
  for (int round = 0; round < 2; ++round) {
    events->onGameLost.Invoke();
    // The outgoing screen (the game, then the lost screen itself) fades
    // out first; then the lost screen is halfway in.
    t.Frames(30 + 15);
    // 30 frames fade out and 15 of the next 30 fade in, so opacity is at half: 0.6 gives 0.3 and 1
    // gives 0.5. One increment is 0.02 or 0.033, which the tolerances allow for.
    EXPECT_NEAR(backdrop.color.a, 0.3f, 0.04f) << "round " << round;
    EXPECT_NEAR(label.color.a, 0.5f, 0.06f) << "round " << round;
    EXPECT_EQ(backdrop.color.r, 0.3f);  // only the opacity changes
    FramesToComplete();
    EXPECT_FLOAT_EQ(backdrop.color.a, 0.6f) << "round " << round;
    EXPECT_FLOAT_EQ(label.color.a, 1) << "round " << round;
  }
}

TEST_F(ScreensFixture, ValidationKeepsFiveScreensInOrderAndTheirObjects) {
  Build();
  engine::UiRect* second = manager->screens[1].screenRect.Get();
  // One list too short and one too long; the second pass grows from the five entries left by the
  // first.
  for (size_t n : {size_t{2}, size_t{8}}) {
    manager->screens.resize(n);
    // Every type is made wrong, so the right order can only come from OnValidate.
    for (auto& s : manager->screens)
      s.screenType = Screen::GameWon;
    manager->OnValidate();
    ASSERT_EQ(manager->screens.size(), size_t{UIManager::kScreenCount});
    for (int i = 0; i < UIManager::kScreenCount; ++i)
      EXPECT_EQ(manager->screens[i].screenType, static_cast<Screen>(i + 1));
    EXPECT_EQ(manager->screens[1].screenRect.Get(), second);
  }
  // Cutting the list to two dropped this entry's rect, and validation does not look for it again.
  EXPECT_EQ(manager->screens[2].screenRect.Get(), nullptr);  // appended empty
}

}  // namespace
}  // namespace vorn
