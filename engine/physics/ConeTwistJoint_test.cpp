// A cone/twist joint keeps a hanging body within its swing limit.
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsTestScene.h"

namespace engine::physics_test {
namespace {

TEST_F(PhysicsScene, JointedPairStaysWithinItsLimits) {
  Object& shoulder = Make("Shoulder", {0, 5, 0}, Body::Kinematic, false, Vec3(0.2f));
  Object& arm = Make("Arm", {1, 5, 0}, Body::Dynamic, false, {1, 0.2f, 0.2f});
  auto& joint = arm.AddComponent<ConeTwistJoint>();
  joint.connectedBody = shoulder.GetComponent<Rigidbody>();
  joint.anchor = {-1, 0, 0};
  joint.axis = {1, 0, 0};
  joint.swingLimit1 = joint.swingLimit2 = 25;
  joint.twistLimit = 10;
  t.Frame();
  ASSERT_TRUE(joint.Connected());
  arm.GetComponent<Rigidbody>()->AddForce({0, 0, 3}, ForceMode::Impulse);
  float widest = 0;
  for (int i = 0; i < 150; ++i) {
    t.Frame();
    Vec3 along = arm.GetTransform().Right();
    widest = std::max(widest, math::Angle(math::kRight, along));
    // Hangs from the anchor.
    EXPECT_NEAR(math::Distance(arm.GetTransform().TransformPoint(joint.anchor), {0, 5, 0}), 0,
                0.05f);
  }
  EXPECT_GT(widest, 15.0f);  // it did swing...
  EXPECT_LT(widest, 29.0f);  // ...but not past the cone
  // Without its connected body the joint lets go.
  shoulder.GetComponent<Rigidbody>()->SetEnabled(false);
  EXPECT_FALSE(joint.Connected());
  t.Frames(30);
  EXPECT_LT(arm.GetTransform().Position().y, 4.0f);
}

// An anchor without a collider is still where the game puts it.
TEST_F(PhysicsScene, ABodyHangsFromAKinematicAnchorWithoutAColliderAsTheAnchorMoves) {
  Object& hook = t->CreateObject("Hook");
  hook.GetTransform().SetPosition({0, 5, 0});
  hook.AddComponent<Rigidbody>().isKinematic = true;
  Object& arm = Make("Arm", {1, 5, 0}, Body::Dynamic, false, {1, 0.2f, 0.2f});
  auto& joint = arm.AddComponent<ConeTwistJoint>();
  joint.connectedBody = hook.GetComponent<Rigidbody>();
  joint.anchor = {-1, 0, 0};
  t.Frame();
  ASSERT_TRUE(joint.Connected());
  for (int i = 1; i <= 100; ++i) {
    hook.GetTransform().SetPosition({i * 0.03f, 5, 0});
    t.Frame();
  }
  EXPECT_NEAR(math::Distance(arm.GetTransform().TransformPoint(joint.anchor), {3, 5, 0}), 0, 0.1f);
}

}  // namespace
}  // namespace engine::physics_test
