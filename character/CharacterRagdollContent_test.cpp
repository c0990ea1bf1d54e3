// The shipped character, loaded through the app's type registry and played
// from loading to play: still when the level is ready, one capsule while it
// walks (bones frozen, posed by the animator, touching nothing), and a limp
// body floating at the surface after it walks into the water.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/CharacterRagdoll.h"
#include "character/CharacterRenderer.h"
#include "character/DeathTrigger.h"
#include "character/PlayerCharacter.h"
#include "core/GameEvents.h"
#include "core/TestWorld.h"
#include "engine/content/BuildList.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::Quat;
using engine::Vec3;

// Walks the character along its facing at a set speed, after its own
// steering in every physics step (the HUD's stick is not needed for that).
class Walker : public engine::Component {
  ENGINE_COMPONENT(Walker)
 public:
  float speed = 4;
  // Turns about every so many seconds (0: never), to stay on the segment.
  float turnAboutEvery = 0;
  int ExecutionOrder() const override { return 5000; }
  void FixedUpdate() override {
    auto* body = GetObject().GetComponent<engine::Rigidbody>();
    const float step = GetRuntime().GetTime().deltaTime;
    if (turnAboutEvery > 0 && (walked_ += step) >= turnAboutEvery) {
      walked_ = 0;
      GetTransform().Rotate(engine::math::kUp, 180);
    }
    const Vec3 v = GetTransform().Forward() * speed;
    body->SetVelocity({v.x, body->Velocity().y, v.z});
  }

 private:
  float walked_ = 0;
};

// Counts the contact callbacks a bone gets.
class Touches : public engine::Component {
  ENGINE_COMPONENT(Touches)
 public:
  int* count = nullptr;
  void OnTriggerEnter(engine::Collider&) override { ++*count; }
  void OnCollisionEnter(engine::Collision&) override { ++*count; }
};

// After the animator's pass, remembers every bone's local pose; in the next
// frame's Update (after its physics steps) counts the bones that moved.
class PoseWatch : public engine::Component {
  ENGINE_COMPONENT(PoseWatch)
 public:
  std::vector<engine::Ref<engine::Object>> bones;
  int moved = 0;
  void Update() override {
    for (size_t i = 0; i < bones.size() && i < poses_.size(); ++i) {
      const engine::Transform& t = bones[i]->GetTransform();
      if (engine::math::Length(t.LocalPosition() - poses_[i].first) > 1e-4f ||
          std::abs(glm::dot(t.LocalRotation(), poses_[i].second)) < 1 - 1e-6f)
        ++moved;
    }
  }
  void LateUpdate() override {
    poses_.clear();
    for (const auto& b : bones)
      poses_.emplace_back(b->GetTransform().LocalPosition(), b->GetTransform().LocalRotation());
  }

 private:
  std::vector<std::pair<Vec3, Quat>> poses_;
};

struct ShippedCharacterBody : ::testing::Test, testing::TestWorld {
  ShippedCharacterBody() : TestWorld(1.0f / 50) {
    testing::InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    t.Frame();
  }

  Character& Hero() { return *Character::SceneInstance(); }
  std::vector<engine::Rigidbody*> Bones() {
    return Hero().GetObject().GetComponentsInChildren<engine::Rigidbody>(true);
  }
  // Loading, the main menu, a touch: play begins.
  void PlayToGameState() {
    ASSERT_TRUE(t.RunUntil([&] { return testing::MainMenuShown(); }, 2400));
    t.Press({270, 480});
    t.Frame();
    t.Release();
    ASSERT_TRUE(t.RunUntil([&] { return testing::SceneFlowStates().game->Enabled(); }, 600));
  }
  // Near the start segment's front edge, clear of its pad, trees and rock.
  void StandAtTheFrontFacingRight() {
    engine::Transform& at = Hero().GetTransform();
    const Vec3 p = at.Position();
    at.SetPositionAndRotation({p.x, p.y, p.z - 2.5f}, engine::math::Euler(0, 90, 0));
  }
};

TEST_F(ShippedCharacterBody, IsStillWhenTheLevelIsReadyAndMovesAsOneCapsuleWhileWalking) {
  Vec3 atReady{-1};
  GameEvents::SceneInstance()->onLevelGenerationComplete.innerEvent.AddListener(
      [&] { atReady = Hero().CharacterRigidbody()->Velocity(); });
  PlayToGameState();
  EXPECT_EQ(atReady, Vec3(0)) << "nothing in the character's tree pushed it";

  int touches = 0;
  auto& watch = Hero().GetObject().AddComponent<PoseWatch>();
  for (engine::Rigidbody* bone : Bones()) {
    if (bone == Hero().CharacterRigidbody()) continue;
    bone->GetObject().AddComponent<Touches>().count = &touches;
    watch.bones.emplace_back(bone->GetObject());
  }
  ASSERT_GE(watch.bones.size(), 10u);
  auto* animator = Hero().CharacterRenderer()->animator.Get();
  ASSERT_NE(animator, nullptr);
  // Back and forth across the start segment, clear of its pad and props.
  StandAtTheFrontFacingRight();
  auto& walker = Hero().GetObject().AddComponent<Walker>();
  walker.speed = 3;
  walker.turnAboutEvery = 1;
  const Vec3 from = Hero().GetTransform().Position();
  float farthest = 0;
  for (int frame = 0; frame < 250; ++frame) {  // 5 s at 50 frames per second
    t.Frame();
    farthest = std::max(farthest, engine::math::Length(Hero().GetTransform().Position() - from));
  }

  EXPECT_GT(farthest, 2.5f);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(watch.moved, 0) << "physics moved a frozen bone";
  EXPECT_EQ(animator->CurrentStateInfo(0).name, "Run");
  for (const auto& bone : watch.bones)
    EXPECT_TRUE(bone->GetComponent<engine::Rigidbody>()->isKinematic) << bone->Name();
}

// The angle in degrees that `q` turns about `axis` (twist) and away from it
// (swing).
std::pair<float, float> SwingAndTwist(const Quat& q, const Vec3& axis) {
  const Vec3 turned = q * axis;
  const float swing =
      std::acos(std::clamp(engine::math::Dot(turned, axis), -1.0f, 1.0f)) * engine::math::kRad2Deg;
  const Vec3 r(q.x, q.y, q.z);
  const Vec3 p = axis * engine::math::Dot(r, axis);
  const float twist =
      2 * std::atan2(engine::math::Length(p), std::abs(q.w)) * engine::math::kRad2Deg;
  return {swing, twist};
}

TEST_F(ShippedCharacterBody, WalkedIntoTheWaterEndsAsARagdollFloatingAtTheSurface) {
  PlayToGameState();
  // Joints take their rest pose when they are made, from the authored pose:
  // every bone is authored unturned against the body it is joined to.
  struct Watched {
    engine::ConeTwistJoint* joint;
    float worstSwing = 0, worstTwist = 0;
  };
  std::vector<Watched> joints;
  auto relative = [](const engine::ConeTwistJoint& j) {
    return engine::math::Inverse(j.connectedBody->GetTransform().Rotation()) *
           j.GetTransform().Rotation();
  };
  for (auto* j : Hero().GetObject().GetComponentsInChildren<engine::ConeTwistJoint>(true))
    joints.push_back({j});
  ASSERT_GE(joints.size(), 9u);

  // Off the side of the start segment, into the water over its death volume.
  StandAtTheFrontFacingRight();
  Hero().GetObject().AddComponent<Walker>().speed = 4;
  engine::Component* lost = testing::SceneFlowStates().lost;
  ASSERT_TRUE(t.RunUntil([&] { return lost->Enabled(); }, 1500));
  ASSERT_TRUE(Hero().GetObject().GetComponent<CharacterRagdoll>()->Enabled());

  engine::Rigidbody& root = *Hero().RagdollRoot();
  for (int frame = 0; frame < 500; ++frame) {  // 10 s
    t.Frame();
    for (Watched& w : joints) {
      auto [swing, twist] =
          SwingAndTwist(relative(*w.joint), engine::math::Normalize(w.joint->axis));
      w.worstSwing = std::max(w.worstSwing, swing);
      w.worstTwist = std::max(w.worstTwist, twist);
    }
  }
  const float y = root.GetTransform().Position().y;
  EXPECT_GE(y, -3.0f);
  EXPECT_LE(y, 0.5f);
  const Vec3 v = root.Velocity();
  EXPECT_LT(std::hypot(v.x, v.z), 0.1f);
  // Within the limits, allowing the solver its slack.
  constexpr float kSlack = 8;
  for (const Watched& w : joints) {
    const float swingLimit = std::max(w.joint->swingLimit1, w.joint->swingLimit2);
    EXPECT_LE(w.worstSwing, swingLimit + kSlack) << w.joint->GetObject().Name();
    EXPECT_LE(w.worstTwist, w.joint->twistLimit + kSlack) << w.joint->GetObject().Name();
  }
}

}  // namespace
}  // namespace vorn
