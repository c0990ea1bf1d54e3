// The two follow behaviours and the game camera that picks between them.

#include <gtest/gtest.h>

#include <memory>

#include "character/camera/GameCamera.h"
#include "character/camera/ThirdPersonCamera.h"
#include "character/camera/TopDownCamera.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DrawPoses.h"
#include "engine/testing/Near.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Quat;
using engine::Vec3;
using engine::testing::SameRotation;
using engine::testing::VecNear;
namespace math = engine::math;

// At this step damping 6 covers a tenth of the gap per frame, and 60 or more covers all of it.
constexpr float kFrame = 1.0f / 60.0f;

// Make puts the target at (3, 0, 4) and leaves the camera object where it is created, at the
// origin; the expected positions below are worked out from these two points. A second call points
// `target` at the newer target.
struct FollowTest : ::testing::Test {
  template <class T>
  T& Make(Vec3 offset, float positionDamping, float rotationDamping) {
    target = &t->CreateObject("Target");
    target->GetTransform().SetPosition({3, 0, 4});
    engine::Object& cam = t->CreateObject("Camera");
    auto& follow = cam.AddComponent<T>();
    follow.target = target;
    follow.offset = offset;
    follow.positionDamping = positionDamping;
    follow.rotationDamping = rotationDamping;
    return follow;
  }
  engine::testing::TestRuntime t{kFrame};
  engine::Object* target = nullptr;
};

// No frame is run first: the goal object must exist as soon as the component has been added.
TEST_F(FollowTest, GoalObjectIsMadeAtCreationUnderTheCamera) {
  auto& follow = Make<TopDownCamera>({0, 5, -5}, 1, 1);
  ASSERT_TRUE(follow.targetTransform);
  EXPECT_EQ(follow.targetTransform->GetTransform().Parent(), &follow.GetObject().GetTransform());
}

TEST_F(FollowTest, DampingTimesFrameAtLeastOneJumpsToTheGoalInOneFrame) {
  // Top-down: world offset; third person: the offset turns with the target.
  struct Case {
    bool thirdPerson;
    Vec3 goal;
  };
  // Facing +x, the target's own forward is +x, so a z offset of -6 moves the third-person goal to
  // x = 3 - 6. The top-down goal takes the same -6 along world z: 4 - 6 = -2.
  for (Case c : {Case{false, {3, 10, -2}}, Case{true, {3 - 6, 10, 4}}}) {
    FollowCamera& follow =
        c.thirdPerson ? static_cast<FollowCamera&>(Make<ThirdPersonCamera>({0, 10, -6}, 60, 90))
                      : Make<TopDownCamera>({0, 10, -6}, 60, 90);
    // Without this turn both behaviours would share one goal and the two cases could not be told
    // apart.
    target->GetTransform().SetRotation(math::Euler(0, 90, 0));  // facing +x
    // Position damping gives 60/60 = 1 and rotation damping 90/60 = 1.5, which is clamped to 1.
    t.Frame();
    const engine::Transform& own = follow.GetObject().GetTransform();
    EXPECT_TRUE(VecNear(own.Position(), c.goal));
    EXPECT_TRUE(SameRotation(own.Rotation(), math::LookRotation(Vec3(3, 0, 4) - c.goal)));
  }
}

TEST_F(FollowTest, EachFrameCoversDampingTimesFrameOfTheGap) {
  // Damping 6 over a 60th of a second is a fraction of 0.1; rotation damping 0 keeps the starting
  // orientation.
  auto& follow = Make<TopDownCamera>({0, 0, -10}, 6, 0);
  t.Frame();
  // Goal (3, 0, -6) from the origin, a tenth of the way.
  EXPECT_TRUE(VecNear(follow.GetObject().GetTransform().Position(), Vec3(0.3f, 0, -0.6f)));
  t.Frame();
  // The gap left is (2.7, 0, -5.4); a tenth of it added to (0.3, 0, -0.6) gives (0.57, 0, -1.14).
  EXPECT_TRUE(VecNear(follow.GetObject().GetTransform().Position(), Vec3(0.57f, 0, -1.14f)));
  EXPECT_TRUE(SameRotation(follow.GetObject().GetTransform().Rotation(), math::Identity()));
}

// A virtual camera switched on kept the pose it had when it went off, which
// says nothing of where its target is now: it starts at its goal, then eases
// as ever; swapping the follow behaviour of a camera that stays on eases too.
TEST_F(FollowTest, ACameraSwitchedOnStartsAtItsGoalAndEasesFromThere) {
  engine::Object& main = t->CreateObject("Main");
  main.AddComponent<engine::Camera>();
  main.AddComponent<engine::CameraBrain>();
  auto& top = Make<TopDownCamera>({0, 0, -10}, 6, 0);
  engine::Object& cam = top.GetObject();
  cam.AddComponent<engine::VirtualCamera>();
  auto& third = cam.AddComponent<ThirdPersonCamera>();
  third.target = target;
  third.offset = {0, 0, -10};
  third.positionDamping = 6;
  // Both behaviours write the same transform in LateUpdate, so just one may be enabled at a time.
  third.SetEnabled(false);
  const engine::Transform& own = cam.GetTransform();
  // Goes off before the first frame, so the camera has not followed anything yet when it is
  // switched on.
  cam.SetActive(false);
  t.Frame();

  cam.SetActive(true);
  t.Frame();
  EXPECT_TRUE(VecNear(own.Position(), Vec3(3, 0, -6))) << "at the goal at once";
  // Moves the goal's x from 3 to 4, so a tenth of the gap brings the camera to 3.1.
  target->GetTransform().SetPosition({4, 0, 4});
  t.Frame();
  EXPECT_TRUE(VecNear(own.Position(), Vec3(3.1f, 0, -6))) << "then a tenth of the gap a frame";

  cam.SetActive(false);
  // The target moves while the camera is off, which leaves the kept pose near (3.1, 0, -6) far
  // from the new goal (24, 0, 30).
  target->GetTransform().SetPosition({24, 0, 40});
  t.Frames(2);
  cam.SetActive(true);
  t.Frame();
  EXPECT_TRUE(VecNear(own.Position(), Vec3(24, 0, 30))) << "switched on again, far away";

  // The third-person goal from a target facing +z is the same point: turn
  // the target so the swap has somewhere else to go.
  target->GetTransform().SetRotation(math::Euler(0, 90, 0));
  // Only the behaviours change places; the virtual camera stays on, so it does not count as just
  // enabled and the jump to the goal is not taken.
  top.SetEnabled(false);
  third.SetEnabled(true);
  t.Frame();
  // The new goal is (24 - 10, 0, 40), a gap of (-10, 0, 10) from (24, 0, 30); a tenth of it is
  // (-1, 0, 1).
  EXPECT_TRUE(VecNear(own.Position(), Vec3(24 - 1, 0, 30 + 1))) << "a swap eases";
}

TEST_F(FollowTest, ExtraTurnIsAboutTheGoalsOwnAxesRightThenUpThenForward) {
  // Damping 100 is clamped to the whole gap, so one frame shows the goal's rotation itself.
  auto& follow = Make<TopDownCamera>({0, 8, -8}, 100, 100);
  // Three different angles, so that turning in another order gives another rotation.
  follow.rotation = {20, 35, 50};
  t.Frame();
  // The view runs from the goal back to the target, the reverse of the offset.
  const Quat look = math::LookRotation(Vec3(0, -8, 8));
  // Each factor multiplied on the right turns about the axes as the factors before it left them.
  const Quat expected = look * math::AngleAxis(20, math::kRight) * math::AngleAxis(35, math::kUp) *
                        math::AngleAxis(50, math::kForward);
  const Quat got = follow.GetObject().GetTransform().Rotation();
  EXPECT_TRUE(SameRotation(got, expected));
  // Not the engine's own Euler order, nor the axes taken in reverse.
  EXPECT_LT(std::abs(glm::dot(got, look * math::Euler(20, 35, 50))), 1 - 1e-3f);
  // A quaternion and its negative are the same rotation, hence the absolute value: it is 1 for
  // equal rotations, so a result below 0.999 shows a different one.
  EXPECT_LT(std::abs(glm::dot(got, look * math::AngleAxis(50, math::kForward) *
                                       math::AngleAxis(35, math::kUp) *
                                       math::AngleAxis(20, math::kRight))),
            1 - 1e-3f);
}

// Looking straight down, the view is parallel to world up, which then cannot settle the roll.
TEST_F(FollowTest, GoalStraightAboveItsTargetKeepsADefinedOrientation) {
  auto& follow = Make<TopDownCamera>({0, 12, 0}, 100, 100);
  // Several frames, because a broken rotation from one would be carried into the next by the
  // easing.
  t.Frames(3);
  const engine::Transform& own = follow.GetObject().GetTransform();
  ASSERT_TRUE(math::IsFinite(own.Rotation()));
  ASSERT_TRUE(math::IsFinite(own.Position()));
  EXPECT_TRUE(VecNear(own.Forward(), {0, -1, 0}));
  EXPECT_TRUE(VecNear(own.Up(), {0, 0, 1}));  // world forward as the up hint
}

TEST_F(FollowTest, TracksTheDrawnPoseOfAnInterpolatingTargetSoItMovesEvenly) {
  // 50 Hz steps under 60 Hz frames: following the stepped pose would move the
  // camera 0, 1 or 2 steps' worth per frame while the target glides.
  t->AddModule<engine::PhysicsWorld>();
  auto& follow = Make<ThirdPersonCamera>({0, 4, -6}, 600, 600);  // sits on its goal
  target->GetTransform().SetRotation(math::Euler(0, 90, 0));     // facing +x
  target->AddComponent<engine::SphereCollider>();
  auto& body = target->AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  // Keeps the target facing +x, so the camera's offset stays constant in world axes.
  body.constraints = engine::kFreezeRotation;
  body.interpolate = true;
  body.SetVelocity({3, 0, 0});
  // These frames are not measured: the camera has yet to reach its goal and the body to get
  // moving.
  t.Frames(3);
  const engine::Transform& own = follow.GetObject().GetTransform();
  for (int frame = 0; frame < 8; ++frame) {
    const float before = own.Position().x;
    t.Frame();
    const engine::BodyPose drawn = engine::DrawnPose(t.rt(), target->GetTransform());
    // For a target facing +x, the offset (0, 4, -6) comes out as (-6, 4, 0) in world axes.
    EXPECT_TRUE(VecNear(own.Position(), drawn.position + Vec3(-6, 4, 0)));
    // At 3 units a second each frame must advance 0.05; stepped poses would advance in multiples
    // of 3/50 = 0.06 instead.
    EXPECT_NEAR(own.Position().x - before, 3 * kFrame, 1e-4f) << "frame " << frame;
  }
}

// The settings are packaged and both follow cameras assigned before the tree enters the scene,
// because GameCamera's Awake reads them to make its choice.
struct GameCameraTest : ::testing::Test {
  GameCamera& Make(GameSettings::CameraType type, bool topEnabled = true,
                   bool thirdEnabled = true) {
    settings->cameraType = type;
    PackageSettings(t.rt(), settings);
    auto root = engine::Object::Create("Cameras");
    engine::Object& vcam = root->AddChild("GameCamera");
    auto& top = vcam.AddComponent<TopDownCamera>();
    auto& third = vcam.AddComponent<ThirdPersonCamera>();
    top.SetEnabled(topEnabled);
    third.SetEnabled(thirdEnabled);
    auto& game = root->AddComponent<GameCamera>();
    game.topDownCamera = &top;
    game.thirdPersonCamera = &third;
    t->AddToScene(std::move(root));
    return game;
  }
  engine::testing::TestRuntime t;
  std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
};

TEST_F(GameCameraTest, SettingPicksTheBehaviourAndTheToggleSwapsItAndTheSetting) {
  using Type = GameSettings::CameraType;
  GameCamera& game = Make(Type::ThirdPerson);
  EXPECT_TRUE(game.IsThirdPersonCameraEnabled());
  EXPECT_FALSE(game.topDownCamera->Enabled());
  game.ToggleCameraType();
  EXPECT_FALSE(game.IsThirdPersonCameraEnabled());
  EXPECT_TRUE(game.topDownCamera->Enabled());
  // The test holds the same settings object the toggle writes to, so the change shows here
  // directly.
  EXPECT_EQ(settings->cameraType, Type::TopDown);
  game.ToggleCameraType();
  EXPECT_TRUE(game.IsThirdPersonCameraEnabled());
  EXPECT_EQ(settings->cameraType, Type::ThirdPerson);
}

TEST_F(GameCameraTest, UnknownSettingLeavesBothAsAuthoredAndToggleWithBothOffDoesNothing) {
  // 7 matches neither case of the switch in Awake, so the flags passed here must survive.
  GameCamera& game = Make(static_cast<GameSettings::CameraType>(7), false, false);
  EXPECT_FALSE(game.topDownCamera->Enabled());
  EXPECT_FALSE(game.thirdPersonCamera->Enabled());
  // With neither behaviour enabled no branch of the toggle applies, so the setting keeps its 7
  // too.
  game.ToggleCameraType();
  EXPECT_FALSE(game.topDownCamera->Enabled());
  EXPECT_FALSE(game.thirdPersonCamera->Enabled());
  EXPECT_EQ(static_cast<int>(settings->cameraType), 7);
}

}  // namespace
}  // namespace vorn
