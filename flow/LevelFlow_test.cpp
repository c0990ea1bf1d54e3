// The level flow driven frame by frame through the code-built preload and
// game scenes: loading, main menu, play, winning, losing and reloading.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/Player.h"
#include "character/PlayerCharacter.h"
#include "character/camera/CameraManager.h"
#include "core/AnalyticsManager.h"
#include "core/GameEvents.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/Persistence.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/LogLines.h"
#include "flow/FlowTestWorld.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameStateWinTrigger.h"
#include "flow/GameWonState.h"
#include "flow/LevelFlow.h"
#include "flow/LevelManager.h"
#include "flow/LoadingScreenController.h"
#include "flow/MainMenuState.h"
#include "flow/PauseControl.h"
#include "level/LevelGenerator.h"
#include "ui/UIManager.h"

namespace vorn {
namespace {

using Screen = UIManager::ScreenType;

// Carries no data of its own: it gives UnlockLand a component on an object whose position the test
// has chosen.
struct Plot : engine::Component {
  ENGINE_COMPONENT(Plot)
};

// Drives the real flow components in a code-built world. Tests change world.settings before Boot
// or Reload, because the level manager applies them when its scene is created. The derived
// fixtures differ only in the level list they pass in.
class LevelFlowTest : public ::testing::Test {
 protected:
  explicit LevelFlowTest(std::shared_ptr<GameSettings> settings = testing::FlowSettings())
      : world(std::move(settings)) {}

  engine::testing::TestRuntime& t() { return world.t; }
  // These accessors look the instance up on every call. A reload replaces the game scene and its
  // components, so a reference kept across Reload would point at a destroyed object.
  SaveDataManager& Save() { return *SaveDataManager::SceneInstance(); }
  MainMenuState& Menu() { return *MainMenuState::SceneInstance(); }
  GameState& Game() { return *GameState::SceneInstance(); }
  PlayerCharacter& Hero() { return *world.rt().FindObjectOfType<PlayerCharacter>(); }

  // Preload, then the game scene loaded at the end of the first frame.
  void Boot() {
    // The preload scene sits at index 0 and moves on to the game scene by itself, which is why one
    // frame is enough to reach index 1.
    world.rt().LoadSceneNow(0);
    t().Frame();
    ASSERT_EQ(world.rt().ActiveSceneIndex(), 1);
  }
  void Reload() {
    // The load is only requested here and happens at the end of the frame, so the new scene exists
    // once Frame has returned.
    world.rt().FindObjectOfType<LevelManager>()->ReloadLevel();
    t().Frame();
  }
  // What the screen and camera managers report when their switches end.
  void ScreenReached(Screen s) {
    // Invoking the event directly spares the tests the real switch: the flow listens for the
    // report, not for the screen itself.
    world.rt().FindObjectOfType<UIManager>()->onTransitionComplete.Invoke(s);
  }
  void GameCameraReached() {
    auto* cameras = world.rt().FindObjectOfType<CameraManager>();
    // The argument matters: the main menu waits for the game camera in particular, and a report
    // with another value does not start play.
    cameras->onTransitionComplete.Invoke(cameras->CameraData().Game());
  }
  // From a freshly loaded game scene into play.
  void PlayUntilGame() {
    // The order below is required. The menu takes a touch only after its own screen is reported,
    // and play begins only when both the game screen and the game camera are reported after that
    // touch. The 600 frames are a limit, so a flow that is stuck fails here instead of hanging.
    ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600));
    ScreenReached(Screen::MainMenu);
    t().Press({270, 300});
    t().Frame();
    t().Release();
    ASSERT_TRUE(Menu().firstTouchReceived);
    ScreenReached(Screen::Game);
    GameCameraReached();
    t().Frame();
    ASSERT_TRUE(Game().Enabled());
  }
  // The stored id follows from the position given here: the tests expect (10, 0) as 9 << 15, (5,
  // 1) as 4 << 16 and (0, 0) as -(1 << 15).
  void UnlockPlotAt(float x, float z) {
    engine::Object& o = world.rt().CreateObject("Plot");
    o.GetTransform().SetLocalPosition({x, 0, z});
    Save().UnlockLand(o.AddComponent<Plot>());
  }
  // Switches the won state on directly, without a trigger or LevelFlow::Take. The two frames carry
  // its routine past the pop-up wait, so callers can check the new level and the stored land right
  // away. A test with a longer delay has to run its own frames.
  void Win() {
    world.rt().FindObjectOfType<GameWonState>()->SetEnabled(true);
    t().Frames(2);
  }
  // (level, ids) of the land-data file.
  std::pair<int, std::vector<int32_t>> LandFile() {
    engine::Persistence::Of(world.rt()).Writer().Drain();  // saves are written off the frame
    auto bytes = engine::AtomicFile::ReadFile(world.folder.Path() / "CurrentLevel.dat");
    // -1 marks a file that could not be read and -2 one whose contents could not be parsed, so a
    // failed comparison shows which it was.
    if (!bytes) return {-1, {}};
    auto root = engine::ObjectGraphReader::ReadRoot(*bytes);
    if (!root) return {-2, {}};
    return {*root->Get<int32_t>("Level"), *root->GetArray<int32_t>("UnlockedLand")};
  }

  testing::FlowTestWorld world;
};

// The graph of flow/README.md, walked step by step on both endings: which of
// the level manager and the four states are enabled after each step, and
// which scene-wide events the step raised.
TEST_F(LevelFlowTest, WalksTheFlowGraphToEitherEndingAndBackToLoading) {
  struct States {
    bool loading, menu, game, lost, won;
    bool operator==(const States&) const = default;
  };
  // One move through the graph: act runs, then the enabled states must equal `after` and the
  // events heard since the move began must equal `raised`, in the same order.
  struct Step {
    const char* name;
    std::function<void()> act;
    States after;
    std::vector<std::string> raised;
  };
  std::vector<std::string> raised;
  // Looks every state up anew, since the walk crosses two reloads and each one brings new
  // components.
  auto current = [&] {
    return States{world.rt().FindObjectOfType<LevelManager>()->Enabled(), Menu().Enabled(),
                  Game().Enabled(), GameLostState::SceneInstance()->Enabled(),
                  GameWonState::SceneInstance()->Enabled()};
  };
  // GameEvents belongs to the game scene, so listeners go with it. This has to run again after
  // each reload, or the second round would record nothing.
  auto listen = [&] {
    GameEvents* e = GameEvents::SceneInstance();
    auto note = [&](EventWrapper<>& event, const char* name) {
      event.innerEvent.AddListener([&raised, name] { raised.emplace_back(name); });
    };
    note(e->onLevelGenerationComplete, "onLevelGenerationComplete");
    note(e->onMainMenuFirstTouchReceived, "onMainMenuFirstTouchReceived");
    note(e->onGameLost, "onGameLost");
    note(e->onGameWonStateEntered, "onGameWonStateEntered");
  };
  const std::vector<Step> toPlay = {
      {"level built and loading time over",
       [&] { ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600)); },
       {false, true, false, false, false},
       {"onLevelGenerationComplete"}},
      {"first touch once the menu screen is in place",
       [&] {
         ScreenReached(Screen::MainMenu);
         t().Press({270, 300});
         t().Frame();
         t().Release();
       },
       {false, true, false, false, false},
       {"onMainMenuFirstTouchReceived"}},
      {"game screen and game camera in place",
       [&] {
         ScreenReached(Screen::Game);
         GameCameraReached();
         t().Frame();
       },
       {false, false, true, false, false},
       {}},
  };
  const Step won{
      "goal reached", [&] { Win(); }, {false, false, true, false, true}, {"onGameWonStateEntered"}};
  // Both calls enter the lost state, yet onGameLost is expected once: the second entry finds the
  // state already enabled. The second call is still needed, because it is the one that switches
  // play off.
  const Step lost{"character died",
                  [&] {
                    GameLostState::SceneInstance()->Enter("You drowned");
                    Hero().onCharacterDied.Invoke();
                  },
                  {false, false, false, true, false},
                  {"onGameLost"}};
  const Step reload{"reload from the ending screen",
                    [&] {
                      Reload();
                      listen();  // the fresh scene's table
                    },
                    {true, false, false, false, false},
                    {}};

  Boot();
  listen();
  ASSERT_EQ(current(), (States{true, false, false, false, false}));
  // Each path ends with a reload, which leaves the flow in loading, just where Boot left it. That
  // lets the same toPlay steps start the second ending.
  for (const Step* ending : {&won, &lost}) {
    std::vector<Step> path = toPlay;
    path.push_back(*ending);
    path.push_back(reload);
    for (const Step& step : path) {
      raised.clear();
      step.act();
      EXPECT_EQ(current(), step.after) << step.name;
      EXPECT_EQ(raised, step.raised) << step.name;
    }
  }
}

// Which of the level manager, the states and the character are on, and
// whether game time stands still.
struct FlowSnapshot {
  // The cases below fill these fields by position, so their order must not change. `paused` comes
  // last with a default, so a list of six values means that time is running.
  bool loading, menu, game, lost, won, character;
  bool paused = false;
  bool operator==(const FlowSnapshot&) const = default;
};
FlowSnapshot CurrentFlowStates() {
  // The clock is checked on every snapshot, including those taken inside a listener. A step order
  // that raised an event between the phase change and the clock change would fail here.
  const bool paused = LevelFlow::In(LevelPhase::Paused);
  EXPECT_EQ(paused, engine::Runtime::Current()->GetTime().paused) << "the clock follows the phase";
  return {LevelFlow::In(LevelPhase::Loading),
          LevelFlow::In(LevelPhase::MainMenu),
          LevelFlow::In(LevelPhase::Playing),
          LevelFlow::In(LevelPhase::Lost),
          LevelFlow::In(LevelPhase::Won),
          Character::SceneInstance()->Enabled(),
          paused};
}
// GoogleTest picks this up when a comparison fails and prints named flags; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FlowSnapshot& s) {
  return os << "{loading " << s.loading << ", menu " << s.menu << ", game " << s.game << ", lost "
            << s.lost << ", won " << s.won << ", character " << s.character << ", paused "
            << s.paused << "}";
}

// A scene event as it was raised, with the states at that moment.
struct Raised {
  std::string event;
  FlowSnapshot at;
  // Two entries are equal only if name and states both match, so comparing whole lists checks
  // which events came, their order, their number and the moment of each.
  bool operator==(const Raised&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Raised& r) {
  return os << r.event << " at " << r.at;
}

// Notes the flow's scene events from the creation of its game scene on (its
// creation step runs before the level manager's).
struct FlowEventRecorder : engine::Component {
  ENGINE_COMPONENT(FlowEventRecorder)
 public:
  // The scene builder sets this right after AddComponent and Awake copies it into the listeners,
  // so it relies on Awake running only after the builder has returned.
  std::vector<Raised>* log = nullptr;
  void Awake() override {
    GameEvents* e = GameEvents::SceneInstance();
    using Named = std::pair<EventWrapper<> GameEvents::*, const char*>;
    const Named events[] = {
        {&GameEvents::onLevelAwake, "onLevelAwake"},
        {&GameEvents::onLevelGenerationComplete, "onLevelGenerationComplete"},
        {&GameEvents::onMainMenuFirstTouchReceived, "onMainMenuFirstTouchReceived"},
        {&GameEvents::onGameLost, "onGameLost"},
        {&GameEvents::onGameWonStateEntered, "onGameWonStateEntered"},
        {&GameEvents::onGamePaused, "onGamePaused"},
        {&GameEvents::onGameResumed, "onGameResumed"}};
    for (auto [event, name] : events) {
      (e->*event).innerEvent.AddListener([log = log, name = name] {
        // The snapshot is taken during the raise and so shows which steps of the row have already
        // run. LoadingDone raises its event last, hence the menu is already on and loading already
        // off in it.
        log->push_back({name, CurrentFlowStates()});
      });
    }
  }
};

// Every row of the flow's table taken on its own from a phase it allows: the
// scene events it raises (with the states at each raise, which shows the order
// of its steps), each once, and the states it leaves.
TEST_F(LevelFlowTest, EveryTransitionOfTheTableRaisesItsEventsInOrderOnce) {
  std::vector<Raised> raised;
  // Replaces the build list but keeps its order, preload at 0 and game at 1, as the flow loads the
  // game scene by index. Each load of the game scene then gets its own recorder, all writing to
  // the one list above.
  world.rt().SetBuildList(
      {{"Preload", BuildPreloadScene},
       {"Game", [&raised](engine::Runtime& rt) {
          auto roots = BuildGameScene(rt);
          roots.back()->AddChild("Recorder").AddComponent<FlowEventRecorder>().log = &raised;
          return roots;
        }}});
  using T = LevelTransition;
  // Each start begins in a freshly loaded game scene.
  auto loading = [&] {
    // With the generator's routines stopped and its flag cleared, the level manager cannot finish
    // loading on its own. LoadingDone then comes only from the call under test.
    LevelGenerator* generator = LevelGenerator::SceneInstance();
    generator->StopAllRoutines();  // held in loading
    generator->generationComplete = false;
  };
  auto menu = [&] { ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600)); };
  auto playing = [&] { PlayUntilGame(); };
  // Stops right after LostEntered, without the CharacterDied that follows in a real death, so play
  // is still on. The next case needs exactly that state.
  auto lost = [&] {
    PlayUntilGame();
    LevelFlow::Take(T::LostEntered, "You drowned");
  };
  auto won = [&] {
    PlayUntilGame();
    LevelFlow::Take(T::WonEntered);
    // Lets the won state's routine finish here. Its onGameWonStateEntered then falls before the
    // list is cleared and is not counted for the transition under test.
    t().Frames(2);
  };
  auto paused = [&] {
    PlayUntilGame();
    LevelFlow::Take(T::PauseOpened);
  };
  // framesAfter is 0 where the steps themselves are the whole effect, 1 where a frame must pass,
  // for example for a scene load, and 2 where the won state's routine has to get past its wait.
  struct Case {
    T transition;
    const char* start;
    std::function<void()> reach;
    int framesAfter;  // frames run after the transition before looking
    std::vector<Raised> raised;
    FlowSnapshot after;
  };
  // A fresh game scene has only the level manager on. The character stays off until LoadingDone
  // enables it.
  const FlowSnapshot loadingStates{true, false, false, false, false, false};
  // Flags read loading, menu, game, lost, won, character, paused. LoadingStarted only switches
  // states off and does not enable the level manager, so taken from the won state it leaves every
  // flag false.
  const std::vector<Case> cases = {
      {T::LoadingStarted, "won", won, 0, {}, {false, false, false, false, false, false}},
      {T::LoadingDone,
       "loading",
       loading,
       0,
       {{"onLevelGenerationComplete", {false, true, false, false, false, true}}},
       {false, true, false, false, false, true}},
      {T::PlayStarted, "main menu", menu, 1, {}, {false, false, true, false, false, true}},
      {T::LostEntered,
       "playing",
       playing,
       1,
       {{"onGameLost", {false, false, true, true, false, false}}},
       {false, false, true, true, false, false}},
      // After the death's LostEntered: leaving play, the lost state already on.
      {T::CharacterDied, "lost", lost, 1, {}, {false, false, false, true, false, false}},
      {T::CharacterDied,
       "playing",
       playing,
       1,
       {{"onGameLost", {false, false, false, true, false, false}}},
       {false, false, false, true, false, false}},
      {T::WonEntered,
       "playing",
       playing,
       2,
       {{"onGameWonStateEntered", {false, false, true, false, true, false}}},
       {false, false, true, false, true, false}},
      {T::Reloaded, "won", won, 1, {{"onLevelAwake", loadingStates}}, loadingStates},
      // Play is left (the stick goes) before time stops.
      {T::PauseOpened,
       "playing",
       playing,
       1,
       {{"onGamePaused", {false, false, false, false, false, true, true}}},
       {false, false, false, false, false, true, true}},
      // Time runs again before play (and the stick) comes back.
      {T::PauseClosed,
       "paused",
       paused,
       1,
       {{"onGameResumed", {false, false, false, false, false, true, false}}},
       {false, false, true, false, false, true, false}},
      {T::PauseRestarted, "paused", paused, 1, {{"onLevelAwake", loadingStates}}, loadingStates},
  };
  // Guards the case list itself: a row added to the table without a case here fails with the row's
  // name.
  for (const LevelFlowTransition& row : LevelFlow::Table()) {
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                            [&](const Case& c) { return c.transition == row.transition; }))
        << row.name << " has no case here";
  }

  Boot();
  for (const Case& c : cases) {
    const std::string name = std::string(LevelFlow::Row(c.transition).name) + " from " + c.start;
    SCOPED_TRACE(name);
    // A new scene for each case keeps one from leaking into the next. Reloaded has no `from`
    // phase, so this works from whatever state the last case ended in, the paused one included.
    Reload();
    c.reach();
    // Both records are cleared after reach(), because getting to the start phase raises events and
    // may log lines of its own.
    raised.clear();
    engine::Log::Clear();
    // The cause goes along with every transition, but only a ShowCause step reads it, so it has no
    // effect on the other rows.
    EXPECT_TRUE(LevelFlow::Take(c.transition, "You suffocated")) << name;
    t().Frames(c.framesAfter);
    EXPECT_EQ(raised, c.raised) << name;
    EXPECT_EQ(CurrentFlowStates(), c.after) << name;
    EXPECT_EQ(engine::testing::ErrorsContaining("LevelFlow"), std::vector<std::string>{}) << name;
  }
}

TEST_F(LevelFlowTest, ATransitionOutsideItsPhaseIsRefusedAndChangesNothing) {
  Boot();
  struct Case {
    LevelTransition transition;
    std::function<void()> reach;
  };
  // An empty reach leaves the flow in loading, straight after the reload. From there neither
  // PlayStarted nor PauseOpened has its phase on, and in play the same holds for LoadingDone and
  // PauseClosed.
  for (const Case& c : {Case{LevelTransition::PlayStarted, [] {}},
                        Case{LevelTransition::LoadingDone, [&] { PlayUntilGame(); }},
                        Case{LevelTransition::PauseOpened, [] {}},
                        Case{LevelTransition::PauseClosed, [&] { PlayUntilGame(); }}}) {
    Reload();
    c.reach();
    const FlowSnapshot before = CurrentFlowStates();
    engine::Log::Clear();
    EXPECT_FALSE(LevelFlow::Take(c.transition));
    EXPECT_EQ(CurrentFlowStates(), before);
    const std::vector<std::string> errors = engine::testing::ErrorsContaining("LevelFlow: ");
    // An assertion rather than an expectation, since the next line reads errors[0] and must not
    // run on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(LevelFlow::Row(c.transition).name), std::string::npos) << errors[0];
  }
}

TEST_F(LevelFlowTest, TheCauseOfDeathIsOnTheLostScreenWhenItsStateIsEntered) {
  Boot();
  PlayUntilGame();
  std::string shown;
  // Copies the label's text during the raise. This pins the order of the row: were the state
  // entered before ShowCause ran, the listener would see the old text.
  GameEvents::SceneInstance()->onGameLost.innerEvent.AddListener(
      [&] { shown = GameLostState::SceneInstance()->deathNotification->text; });
  LevelFlow::Take(LevelTransition::LostEntered, "You suffocated");
  EXPECT_EQ(shown, "You suffocated");
}

TEST_F(LevelFlowTest, TouchInTheMainMenuCountsOnlyOnceItsScreenIsInPlace) {
  Boot();
  ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600));
  EXPECT_FALSE(Player::SceneInstance()->Enabled());
  t().Tap({270, 300});  // before the main-menu screen is in place: nothing
  t().Frames(3);
  EXPECT_FALSE(Menu().firstTouchReceived);
  // This press starts too early as well, but unlike the tap it is not released, so the finger is
  // still down when the screen is reported.
  t().Press({270, 300});
  t().Frame();
  ScreenReached(Screen::MainMenu);  // a finger held through the end of the switch counts
  t().Frame();
  EXPECT_TRUE(Menu().firstTouchReceived);
  ScreenReached(Screen::Game);
  t().Frame();
  EXPECT_FALSE(Game().Enabled());  // the game camera is not in place yet
  // The screen is already in place, so only the camera is missing. A report that carries no camera
  // must not be taken for the game camera.
  world.rt().FindObjectOfType<CameraManager>()->onTransitionComplete.Invoke(nullptr);
  t().Frame();
  EXPECT_FALSE(Game().Enabled());
  GameCameraReached();
  t().Frame();
  EXPECT_TRUE(Game().Enabled());
  EXPECT_FALSE(Menu().Enabled());
  EXPECT_TRUE(Player::SceneInstance()->Enabled());
}

TEST_F(LevelFlowTest, LoadingScreenHoldsForTheMinimumTimeOrUntilTheLevelIsBuilt) {
  // Has to be set before Boot, so that the loading wait of the new scene uses it.
  world.settings->minimumLoadingScreenTime = 2;
  t().SetFrameTime(0.25f);
  struct Case {
    int completeAfterFrames;  // frames after the load at which the level is built
    int menuAtFrame;          // first frame after the load with the main menu
  };
  // 2 s of 0.25 s frames: the timer reads <= 0 in the 9th frame's update.
  for (Case c : {Case{2, 9}, Case{12, 13}}) {
    Boot();
    LevelGenerator* generator = LevelGenerator::SceneInstance();
    // Stops the real generation, so only the loop below decides when the level counts as built.
    generator->StopAllRoutines();
    generator->generationComplete = false;
    int frame = 0;
    // In the second case the flag is set while `frame` is 12, just before the 13th call of Frame;
    // the manager sees it in that call and the counter ends at 13. In the first the level is ready
    // early and the timer holds the menu back until 9. The limit of 40 ends the loop if the menu
    // never comes, and the comparison then fails.
    while (!Menu().Enabled() && frame < 40) {
      if (frame == c.completeAfterFrames) generator->generationComplete = true;
      t().Frame();
      ++frame;
    }
    EXPECT_EQ(frame, c.menuAtFrame) << c.completeAfterFrames;
    EXPECT_FALSE(world.rt().FindObjectOfType<LevelManager>()->Enabled());
  }
}

TEST_F(LevelFlowTest, LevelManagerAppliesFrameRateAndOverrideAndSwitchesStatesOff) {
  world.settings->targetFramerate = 0;
  Boot();
  EXPECT_EQ(world.rt().GetTime().targetFrameRate, -1);  // left to the platform
  world.settings->targetFramerate = 60;
  world.settings->levelOverrideEnabled = true;
  world.settings->levelOverride = 7;
  // The new frame rate and the override take effect only when a level manager is created, so the
  // changed settings need a fresh scene.
  Reload();
  EXPECT_EQ(world.rt().GetTime().targetFrameRate, 60);
  EXPECT_EQ(Save().CurrentLevel(), 7);
  EXPECT_FALSE(Menu().Enabled());
  EXPECT_FALSE(Game().Enabled());
  EXPECT_FALSE(GameLostState::SceneInstance()->Enabled());
  EXPECT_FALSE(GameWonState::SceneInstance()->Enabled());
  PlayUntilGame();
  Win();
  EXPECT_EQ(Save().CurrentLevel(), 8);
  Reload();
  // The win did store 8, as checked above. The override is applied again on every load, so it
  // replaces the stored level each time.
  EXPECT_EQ(Save().CurrentLevel(), 7);
}

TEST_F(LevelFlowTest, LosingStoresResourcesAndLandOnceAndKeepsTheLevel) {
  Boot();
  Save().SetCurrentLevel(4);
  // Loads the scene again so that it is built for level 4 and not for the level Boot found in the
  // store.
  Reload();
  PlayUntilGame();
  // Set only once play has begun: the character restores its stored amounts on its first frame,
  // which would overwrite anything set earlier.
  Hero().money = 30;
  Hero().currentRockAmount = 2;
  Hero().currentWoodAmount = 5;
  UnlockPlotAt(10, 0);
  // Same order as a real death: the state is entered with its cause first, then the character's
  // event makes the flow leave play, and leaving play is what writes the store.
  GameLostState::SceneInstance()->Enter("You drowned");
  Hero().onCharacterDied.Invoke();
  EXPECT_FALSE(Game().Enabled());
  EXPECT_TRUE(GameLostState::SceneInstance()->Enabled());
  EXPECT_FALSE(Hero().Enabled());
  EXPECT_EQ(GameLostState::SceneInstance()->deathNotification->text, "You drowned");
  EXPECT_EQ(world.Store().GetInt("CurrentMoney"), 30);
  EXPECT_EQ(world.Store().GetInt("CurrentRock"), 2);
  EXPECT_EQ(world.Store().GetInt("CurrentWood"), 5);
  EXPECT_EQ(LandFile(), (std::pair<int, std::vector<int32_t>>{4, {9 << 15}}));
  // Stored once: later changes stay unsaved through the reload.
  Hero().money = 99;
  Reload();
  // The 99 is lost because play was already off when the scene was left, so nothing stored a
  // second time.
  EXPECT_EQ(world.Store().GetInt("CurrentMoney"), 30);
  EXPECT_EQ(Save().CurrentLevel(), 4);
  EXPECT_EQ(Save().UnlockedLand(), std::vector<int32_t>{9 << 15});  // retry keeps the land
}

TEST_F(LevelFlowTest, WinningAdvancesOnceAndStoresProgressAtOnce) {
  world.settings->gameWonScreenPopUpDelay = 0.5f;
  Boot();
  PlayUntilGame();
  Hero().money = 12;
  UnlockPlotAt(5, 1);
  engine::Object& hero = Hero().GetObject();
  auto& trigger = world.rt().CreateObject("Goal").AddComponent<GameStateWinTrigger>();
  engine::Object& stranger = world.rt().CreateObject("Stranger");
  // The trigger has to tell the player from other objects; an untagged stranger must leave the won
  // state off.
  trigger.OnObjectEntered(stranger);
  EXPECT_FALSE(GameWonState::SceneInstance()->Enabled());
  trigger.OnObjectEntered(hero);
  t().Frame();
  EXPECT_FALSE(Hero().Enabled());
  trigger.OnObjectEntered(hero);  // a second goal, or the goal after a winning hand-in
  // Enabling a state that is already on must not start a second Won routine. If it did, the
  // counter would end at 3 instead of the 2 expected below.
  GameWonState::SceneInstance()->SetEnabled(true);
  EXPECT_EQ(Save().CurrentLevel(), 1);  // not before the delay
  // At 60 frames a second this is about 0.67 s, enough to outlast the 0.5 s delay.
  t().Frames(40);
  EXPECT_EQ(Save().CurrentLevel(), 2);
  EXPECT_TRUE(Game().Enabled());  // play state stays on during the won state
  // Stored right after the advance, so ending the process now keeps the plot.
  EXPECT_EQ(world.Store().GetInt("CurrentMoney"), 12);
  // The file carries level 2, the new one, because the counter is advanced before the land is
  // written.
  EXPECT_EQ(LandFile(), (std::pair<int, std::vector<int32_t>>{2, {4 << 16}}));
  // Leaving the scene with play still on stores again.
  Hero().money = 20;
  UnlockPlotAt(10, 0);
  Reload();
  EXPECT_EQ(world.Store().GetInt("CurrentMoney"), 20);
  EXPECT_EQ(Save().CurrentLevel(), 2);
  EXPECT_EQ(Save().UnlockedLand(), (std::vector<int32_t>{4 << 16, 9 << 15}));
}

TEST_F(LevelFlowTest, BackgroundDuringPlayStoresWhatLeavingPlayStores) {
  Boot();
  ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600));
  t().Frame();  // the character restores its stored amounts on its first frame
  // Set in the main menu and not changed again: the same 7 is left out of the store at the first
  // pause and written at the second, so the phase alone makes the difference.
  Hero().money = 7;
  world.rt().SetApplicationPaused(true);  // not playing yet: nothing stored
  EXPECT_FALSE(world.Store().HasKey("CurrentMoney"));
  world.rt().SetApplicationPaused(false);
  PlayUntilGame();
  UnlockPlotAt(0, 0);
  world.rt().SetApplicationPaused(true);
  EXPECT_EQ(world.Store().GetInt("CurrentMoney"), 7);
  EXPECT_EQ(LandFile(), (std::pair<int, std::vector<int32_t>>{1, {-(1 << 15)}}));
}

TEST_F(LevelFlowTest, LoadingScreenLabelShowsTheLevel) {
  Boot();
  Save().SetCurrentLevel(3);
  auto* loading = LoadingScreenController::SceneInstance();
  // Called by hand because the level was changed after the scene had loaded, and the label must be
  // filled in again.
  loading->Startup();
  EXPECT_EQ(loading->levelNumberText->text, "LEVEL 3");
  EXPECT_EQ(loading->levelNameText->text, "");
}

TEST_F(LevelFlowTest, LevelEventsAreRecordedOncePerGameSceneAlsoAfterReloads) {
  Boot();
  PlayUntilGame();
  Win();
  Reload();
  PlayUntilGame();
  // Only the character's event is invoked here, without GameLostState::Enter. The CharacterDied
  // row enters the lost state itself, so the failure must still be recorded, and just once.
  Hero().onCharacterDied.Invoke();
  Reload();
  ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600));
  t().Frame();
  // The win moves the next start on to level 2, while the loss keeps the level, so level 2 starts
  // twice.
  EXPECT_EQ(world.analytics->Names(),
            (std::vector<std::string>{"Level:started:1", "Level:completed:1", "Level:started:2",
                                      "Level:failed:2", "Level:started:2"}));
  for (const auto& e : world.analytics->events)
    EXPECT_EQ(e.value, 0.0f);
}

// The seconds of each logged "<what>: N.NN s" line, in order.
std::vector<double> LoggedSeconds(const std::string& what) {
  std::vector<double> seconds;
  for (const engine::LogLine& line : engine::Log::Lines()) {
    // rfind with position 0 tests for a prefix. The ": " belongs to it, so "time to control" does
    // not also match the "time to control after retry" lines. stod stops at the blank before the
    // "s".
    if (line.level == engine::LogLevel::Info && line.text.rfind(what + ": ", 0) == 0)
      seconds.push_back(std::stod(line.text.substr(what.size() + 2)));
  }
  return seconds;
}

// The wait for control is logged once from launch, and once more after each
// retry that follows a loss (the next level after a win is not a retry),
// when play begins; a frame or two of slack for when the clock looks.
TEST_F(LevelFlowTest, TimeToControlIsLoggedFromLaunchAndFromEachRetryAfterALoss) {
  const auto now = [&] { return world.rt().GetTime().realtimeSinceStartup; };
  // Two and a half frames at 60 a second, about 0.04 s.
  constexpr double kSlack = 2.5 / 60;
  Boot();
  PlayUntilGame();
  t().Frame();
  ASSERT_EQ(LoggedSeconds("time to control").size(), 1u);
  EXPECT_NEAR(LoggedSeconds("time to control")[0], now(), kSlack);

  // A win followed by a reload goes on to the next level, so no retry line may appear, although
  // the scene was loaded again in the same way.
  Win();
  Reload();
  PlayUntilGame();
  t().Frame();
  EXPECT_TRUE(LoggedSeconds("time to control after retry").empty());

  for (int retry = 1; retry <= 2; ++retry) {
    GameLostState::SceneInstance()->Enter("You drowned");
    Hero().onCharacterDied.Invoke();
    t().Frames(10);
    // The wait counts from the moment the reload is asked for, not from the loss; the ten frames
    // spent on the lost screen must not be part of it.
    const double tap = now();
    Reload();
    PlayUntilGame();
    t().Frames(5);
    const std::vector<double> retries = LoggedSeconds("time to control after retry");
    ASSERT_EQ(retries.size(), static_cast<size_t>(retry));
    // Five frames have run since play began, so now() less 5/60 is about when control came back,
    // and taking off `tap` leaves the wait that should have been logged.
    EXPECT_NEAR(retries.back(), now() - 5.0 / 60 - tap, kSlack);
  }
  EXPECT_EQ(LoggedSeconds("time to control").size(), 1u);
}

TEST_F(LevelFlowTest, LevelOverrideMakesEveryStartEventCarryTheOverride) {
  world.settings->levelOverrideEnabled = true;
  world.settings->levelOverride = 7;
  Boot();
  PlayUntilGame();
  Win();
  Reload();
  ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600));
  // The win stores level 8, so the third entry shows that the override is back in place before the
  // start event is recorded.
  EXPECT_EQ(world.analytics->Names(),
            (std::vector<std::string>{"Level:started:7", "Level:completed:7", "Level:started:7"}));
}

// A listener of onLevelAwake that joins the scene after the level manager.
struct LateListener : engine::Component {
  ENGINE_COMPONENT(LateListener)
 public:
  int calls = 0;
  void Awake() override {
    // Registers during its own creation step, after the level manager's has run. It can hear the
    // event only if that is raised once all creation steps are over.
    GameEvents::SceneInstance()->onLevelAwake.AddListener({this, &LateListener::Heard});
  }
  void Heard() { ++calls; }
};

TEST_F(LevelFlowTest, LevelAwakeListenersAddedOnCreationHearTheEventWhateverTheirSceneOrder) {
  world.rt().SetBuildList({{"Preload", BuildPreloadScene},
                           {"Game", [](engine::Runtime& rt) {
                              auto roots = BuildGameScene(rt);
                              // Added after the built scene is complete, so its creation step
                              // comes later than those of the built objects.
                              roots.back()->AddChild("Late").AddComponent<LateListener>();
                              return roots;
                            }}});
  Boot();
  EXPECT_EQ(world.rt().FindObjectOfType<LateListener>()->calls, 1);
}

TEST_F(LevelFlowTest, PlayerEnteringTheGoalVolumeWinsThroughPhysics) {
  // The module is added before Boot so that it is there when the scenes load; the gravity check
  // below reads it after that.
  world.rt().AddModule<engine::PhysicsWorld>();
  Boot();
  PlayUntilGame();
  EXPECT_EQ(world.rt().GetModule<engine::PhysicsWorld>()->Gravity(), engine::Vec3(0, -9.81f, 0));
  engine::Object& goal = world.rt().CreateObject("Goal");
  goal.GetTransform().SetLocalPosition({0, 0, 0});
  goal.AddComponent<engine::BoxCollider>().isTrigger = true;
  // The volume is 1 m high around the origin, so its top lies at 0.5. A body starting at 3 falls
  // at most 2.5 m to reach it, about 0.71 s or 43 frames, well inside the 120 allowed.
  goal.GetComponent<engine::BoxCollider>()->size = {4, 1, 4};
  goal.AddComponent<GameStateWinTrigger>();
  engine::Object& body = world.rt().CreateObject("Falling");
  // The tag is what makes this plain falling body count as the player; it has no Character
  // component.
  body.SetTag("Player");
  body.GetTransform().SetLocalPosition({0, 3, 0});
  body.AddComponent<engine::SphereCollider>();
  body.AddComponent<engine::Rigidbody>();
  ASSERT_TRUE(t().RunUntil([&] { return GameWonState::SceneInstance()->Enabled(); }, 120));
}

// The land is wiped when the new level modulo the cycle length is 1. With 3 fixed and 2 random
// levels, winning level 5 gives 6 % 5 = 1 and wipes, while winning 4 gives 5 % 5 = 0 and does not.
// A cycle of one level never wipes, as every number modulo 1 is 0.
struct CycleCase {
  int fixed, random;
  int wonLevel;
  bool wipes;
};

class LevelCycleTest : public LevelFlowTest, public ::testing::WithParamInterface<CycleCase> {
 protected:
  // GetParam is static and its value is set before the fixture is built, so it can be used here
  // although the WithParamInterface base is constructed after LevelFlowTest.
  LevelCycleTest() : LevelFlowTest(testing::FlowSettings(GetParam().fixed, GetParam().random)) {}
};

TEST_P(LevelCycleTest, WinningWipesTheLandExactlyWhenANewCycleBegins) {
  const CycleCase c = GetParam();
  Boot();
  Save().SetCurrentLevel(c.wonLevel);
  // Without this the scene would still be the one built for the level before the change.
  Reload();
  PlayUntilGame();
  UnlockPlotAt(10, 0);
  Win();
  EXPECT_EQ(Save().CurrentLevel(), c.wonLevel + 1);
  std::vector<int32_t> expected = c.wipes ? std::vector<int32_t>{} : std::vector<int32_t>{9 << 15};
  EXPECT_EQ(Save().UnlockedLand(), expected);
  // Checked apart from the memory above: a wipe must reach the file too, leaving the new level
  // with an empty list, or the old plots would return on the next start.
  EXPECT_EQ(LandFile(), (std::pair<int, std::vector<int32_t>>{c.wonLevel + 1, expected}));
  // The next level starts with what is left.
  Reload();
  EXPECT_EQ(Save().UnlockedLand(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cycles, LevelCycleTest,
                         ::testing::Values(CycleCase{3, 2, 1, false}, CycleCase{3, 2, 2, false},
                                           CycleCase{3, 2, 3, false}, CycleCase{3, 2, 4, false},
                                           CycleCase{3, 2, 5, true}, CycleCase{3, 2, 10, true},
                                           CycleCase{1, 0, 1, false}, CycleCase{1, 0, 2, false},
                                           CycleCase{0, 1, 7, false}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) {
                           const CycleCase& c = info.param;
                           // Test names may hold only letters, digits and underscores and must be
                           // unique within the suite, so the numbers are joined with words, as in
                           // Fixed3Random2Won5.
                           return "Fixed" + std::to_string(c.fixed) + "Random" +
                                  std::to_string(c.random) + "Won" + std::to_string(c.wonLevel);
                         });

class EmptyLevelListTest : public LevelFlowTest {
 protected:
  // With no levels at all the cycle length is 0. The won state has to test for that before it
  // takes the modulo, since dividing an integer by zero is undefined.
  EmptyLevelListTest() : LevelFlowTest(testing::FlowSettings(0, 0)) {}
};

TEST_F(EmptyLevelListTest, WinSkipsTheCycleRule) {
  Boot();
  PlayUntilGame();
  UnlockPlotAt(10, 0);
  Win();
  EXPECT_EQ(Save().CurrentLevel(), 2);
  // With no cycle there is no wipe, so the plot stays and the level still advances.
  EXPECT_EQ(Save().UnlockedLand(), std::vector<int32_t>{9 << 15});
}

TEST_F(LevelFlowTest, WinningTheLastIntLevelStaysThere) {
  Boot();
  // Adding 1 to this value would overflow a signed int, which is undefined. The saturating add
  // keeps the counter at the maximum instead.
  Save().SetCurrentLevel(std::numeric_limits<int>::max());
  Reload();
  PlayUntilGame();
  Win();
  EXPECT_EQ(Save().CurrentLevel(), std::numeric_limits<int>::max());
}

// Restart level: the level's scene again, as after a loss, with what the
// character carried kept and no failure recorded; play starts afresh.
TEST_F(LevelFlowTest, RestartFromThePauseScreenGivesAFreshLevelWithoutAFailureEvent) {
  Boot();
  PlayUntilGame();
  t().Frame();
  Hero().money = 9;
  // The Ref turns empty when its object is destroyed, which makes it a simple proof that the scene
  // was replaced and not merely reset.
  engine::Ref<GameEvents> before = GameEvents::SceneInstance();
  ASSERT_TRUE(PauseControl::SceneInstance()->Open());
  EXPECT_FALSE(Player::SceneInstance()->Enabled()) << "the stick ignores touches";
  ASSERT_TRUE(PauseControl::SceneInstance()->Restart());
  t().Frame();
  EXPECT_FALSE(before) << "a fresh game scene";
  EXPECT_FALSE(world.rt().GetTime().paused);
  PlayUntilGame();
  t().Frame();
  // The money survives because opening the pause leaves play, and leaving play stores it; the new
  // scene's character then restores it.
  EXPECT_EQ(Hero().Money(), 9);
  EXPECT_EQ(Save().CurrentLevel(), 1);
  EXPECT_EQ(world.analytics->Names(),
            (std::vector<std::string>{"Level:started:1", "Level:started:1"}));
}

// What opens and closes the pause, phase by phase: the back key toggles it in
// play, a lost focus only opens it, and outside play both leave the flow alone.
TEST_F(LevelFlowTest, ALostFocusOrTheBackKeyPausesPlayAndTheBackKeyResumes) {
  struct Row {
    const char* what;
    std::function<void()> act;
    bool paused;
  };
  auto back = [&] {
    world.rt().GetInput().PressBack();
    t().Frame();
  };
  // Focus is lost and regained before the next frame, so the rows also show that its return does
  // not resume the game.
  auto loseFocus = [&] {
    world.rt().SetApplicationPaused(true);
    world.rt().SetApplicationPaused(false);
    t().Frame();
  };
  Boot();
  ASSERT_TRUE(t().RunUntil([&] { return Menu().Enabled(); }, 600));
  // The rows run in one scene and each starts where the one before ended, so their order is part
  // of the test. After the win the back key must do nothing, even though the play state is still
  // enabled then.
  const std::vector<Row> rows = {
      {"focus lost in the main menu", loseFocus, false},
      {"back key in the main menu", back, false},
      {"into play", [&] { PlayUntilGame(); }, false},
      {"focus lost in play", loseFocus, true},
      {"focus lost while paused", loseFocus, true},
      {"back key while paused", back, false},
      {"back key in play", back, true},
      {"back key again", back, false},
      {"won", [&] { Win(); }, false},
      {"back key after the win", back, false},
  };
  for (const Row& row : rows) {
    row.act();
    EXPECT_EQ(LevelFlow::In(LevelPhase::Paused), row.paused) << row.what;
    EXPECT_EQ(world.rt().GetTime().paused, row.paused) << row.what;
  }
  // Opening or closing at the wrong time must be held back before it reaches the flow; a refused
  // transition would have logged an error here.
  EXPECT_EQ(engine::testing::ErrorsContaining("LevelFlow"), std::vector<std::string>{});
}

TEST(AnalyticsManagerTest, OneInstanceLivesAcrossLoadsOfTheGameScene) {
  testing::FlowTestWorld world;
  world.rt().LoadSceneNow(0);
  // Taken while only the preload scene has been loaded, so the comparison at the end shows that
  // this same object outlives both loads of the game scene.
  AnalyticsManager* manager = AnalyticsManager::Instance();
  world.t.Frame();  // the preload scene moves on to the game scene
  ASSERT_EQ(world.rt().ActiveSceneIndex(), 1);
  // The second load of the game scene. A manager created by the scene itself would show up now as
  // a second instance.
  world.rt().LoadSceneNow(1);
  EXPECT_EQ(world.rt().FindObjectsOfType<AnalyticsManager>().size(), 1u);
  EXPECT_EQ(AnalyticsManager::Instance(), manager);
}

}  // namespace
}  // namespace vorn
