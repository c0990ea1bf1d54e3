// The camera manager against the real camera brain: when a switch counts as
// finished, and what it does to the four cameras.

#include "character/camera/CameraManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"
#include "engine/camera/CameraBrain.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

// At this step the fixture's 0.5 s blend spans 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Puts the events, the brain and the manager with its four cameras under one root. Everything is
// wired before the root enters the scene, because the manager's Awake reads the camera slots and
// looks for GameEvents.
struct CameraManagerTest : ::testing::Test {
  CameraManagerTest() {
    auto root = engine::Object::Create("Game");
    events = &root->AddComponent<GameEvents>();
    engine::Object& main = root->AddChild("MainCamera");
    auto& camera = main.AddComponent<engine::Camera>();
    brain = &main.AddComponent<engine::CameraBrain>();
    brain->defaultBlend = {engine::CameraBlend::Style::Linear, 0.5f};
    engine::Object& cams = root->AddChild("Cameras");
    manager = &cams.AddComponent<CameraManager>();
    manager->mainCamera = &camera;
    for (auto* slot : {&manager->cameraData.mainMenu, &manager->cameraData.game,
                       &manager->cameraData.lost, &manager->cameraData.won}) {
      auto& v = cams.AddChild("Camera" + std::to_string(all.size()))
                    .AddComponent<engine::VirtualCamera>();
      // Differs from kCameraPriority, so the creation test can tell that Awake overwrites it.
      v.priority = 3;
      *slot = &v;
      all.push_back(&v);
    }
    t->AddToScene(std::move(root));
    manager->onTransitionComplete.AddListener({this, &CameraManagerTest::Reached});
    t.Frame();
  }
  void Reached(engine::VirtualCamera* c) { reached.push_back(c); }
  bool Active(engine::VirtualCamera* c) { return c->GetObject().ActiveSelf(); }
  engine::VirtualCamera* Menu() { return manager->CameraData().MainMenu(); }
  engine::VirtualCamera* Game() { return manager->CameraData().Game(); }

  engine::testing::TestRuntime t{kFrame};
  GameEvents* events = nullptr;
  engine::CameraBrain* brain = nullptr;
  CameraManager* manager = nullptr;
  std::vector<engine::VirtualCamera*> all;
  std::vector<engine::VirtualCamera*> reached;
};

// Also pins the order of `cameras`: main menu, game, lost, won.
TEST_F(CameraManagerTest, CreationDeactivatesAllFourAtOnePriority) {
  ASSERT_EQ(manager->cameras.size(), 4u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(manager->cameras[i].Get(), all[i]);
    EXPECT_FALSE(Active(all[i]));
    EXPECT_EQ(all[i]->priority, 10);
  }
}

TEST_F(CameraManagerTest, FirstSwitchCompletesOnTheNextFrameWithTheMainMenuCamera) {
  events->onLevelGenerationComplete.Invoke();
  EXPECT_TRUE(Active(Menu()));
  // Completion is raised from Update, so the event alone activates the camera but reports nothing
  // yet.
  EXPECT_TRUE(reached.empty());
  t.Frame();
  EXPECT_EQ(reached, std::vector<engine::VirtualCamera*>{Menu()});
  EXPECT_FALSE(manager->isTransitioning);
  EXPECT_EQ(manager->transitionedToCamera, nullptr);
}

TEST_F(CameraManagerTest, SwitchCompletesOnceTheBlendAwayFromThePreviousCameraHasEnded) {
  events->onLevelGenerationComplete.Invoke();
  // Lets the first switch finish, so `reached` already holds one entry when the second begins.
  t.Frames(2);
  // Measured from here, completion must fall between about 0.492 s and 0.542 s: 0.5 + 1/60, give
  // or take one and a half frames.
  const double start = t->GetTime().time;
  events->onMainMenuFirstTouchReceived.Invoke();
  EXPECT_FALSE(Active(Menu()));
  EXPECT_TRUE(Active(Game()));
  // The limit makes a completion that never comes fail the test instead of hanging it.
  ASSERT_TRUE(t.RunUntil([&] { return reached.size() == 2; }, 120));
  EXPECT_EQ(reached.back(), Game());
  // The 0.5 s blend ends in the brain's step; the manager sees it a frame later.
  EXPECT_NEAR(t->GetTime().time - start, 0.5 + kFrame, 1.5 * kFrame);
  EXPECT_FALSE(brain->IsLive(*Menu()));
}

TEST_F(CameraManagerTest, SwitchToTheActiveCameraWaitsUntilItStopsBeingLive) {
  events->onLevelGenerationComplete.Invoke();
  t.Frames(2);
  // The menu camera becomes both the camera left and the camera reached.
  manager->SwitchToCamera(Menu());
  // 60 frames are a full second, twice the blend time, so a blend still running cannot explain the
  // absent completion.
  t.Frames(60);
  EXPECT_EQ(reached.size(), 1u);  // still live: no completion
  EXPECT_TRUE(manager->isTransitioning);
  EXPECT_EQ(manager->currentlyActiveCamera.Get(), Menu());
  Menu()->GetObject().SetActive(false);  // nothing active: nothing live
  t.Frames(2);
  // The second entry belongs to the repeated switch, which completes only now.
  EXPECT_EQ(reached, (std::vector<engine::VirtualCamera*>{Menu(), Menu()}));
}

TEST_F(CameraManagerTest, FlowEventsMapToTheirCameras) {
  // A cut leaves no blend to wait for, so a few frames are enough for each switch to complete.
  brain->defaultBlend.style = engine::CameraBlend::Style::Cut;
  events->onLevelGenerationComplete.Invoke();
  t.Frames(2);
  events->onMainMenuFirstTouchReceived.Invoke();
  t.Frames(3);
  events->onGameLost.Invoke();
  t.Frames(3);
  EXPECT_TRUE(Active(manager->CameraData().Lost()));
  events->onGameWonStateEntered.Invoke();
  t.Frames(3);
  EXPECT_EQ(reached,
            (std::vector<engine::VirtualCamera*>{Menu(), Game(), manager->CameraData().Lost(),
                                                 manager->CameraData().Won()}));
  // After the whole sequence just the last camera reached is still active.
  for (engine::VirtualCamera* c : all)
    EXPECT_EQ(Active(c), c == manager->CameraData().Won());
}

}  // namespace
}  // namespace vorn
