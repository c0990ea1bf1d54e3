// Where bodies that interpolate, and what they carry, are drawn; no GPU.
#include "engine/render/DrawPoses.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
void ExpectSameRotation(const Quat& a, const Quat& b) {
  EXPECT_LT(math::Angle(a, b), 0.01f);
}

TEST(InterpolatePose, MovesAlongTheSegmentAndTurnsTheShortWay) {
  const BodyPose from{{0, 0, 0}, math::Identity()};
  const BodyPose to{{2, 4, -2}, math::Euler(0, 90, 0)};
  // The same end turn written as its negative quaternion must not go the long way round.
  const BodyPose negated{to.position, -to.rotation};
  struct Case {
    BodyPose to;
    float t;
    Vec3 position;
    float yaw;
  };
  for (const Case& c : {Case{to, 0, {0, 0, 0}, 0}, Case{to, 0.25f, {0.5f, 1, -0.5f}, 22.5f},
                        Case{to, 1, {2, 4, -2}, 90}, Case{negated, 0.5f, {1, 2, -1}, 45}}) {
    const BodyPose p = InterpolatePose(from, c.to, c.t);
    ExpectNear(p.position, c.position);
    ExpectSameRotation(p.rotation, math::Euler(0, c.yaw, 0));
  }
}

// 60 Hz frames over 50 Hz steps, no gravity: a body thrown along +x.
struct DrawPosesTest : ::testing::Test {
  testing::TestRuntime t{1.0f / 60};
  PhysicsWorld& world = t->AddModule<PhysicsWorld>();

  Object& Body(const char* name, Object* parent, Vec3 localPosition, bool interpolate) {
    Object& o = parent ? parent->AddChild(name) : t->CreateObject(name);
    o.GetTransform().SetLocalPosition(localPosition);
    o.AddComponent<SphereCollider>().radius = 0.1f;
    auto& rb = o.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.interpolate = interpolate;
    return o;
  }
  BodyPose Drawn(const Object& o) {
    DrawPoses poses;
    poses.Gather(t.rt());
    return poses.Pose(o.GetTransform());
  }
};

constexpr float kSpeed = 3;

TEST_F(DrawPosesTest, BodyIsDrawnOneStepBehindItsSimulationAtAnEvenPaceEveryFrame) {
  Object& body = Body("Body", nullptr, {0, 0, 0}, true);
  body.GetComponent<Rigidbody>()->SetVelocity({kSpeed, 0, 0});
  t.Frames(3);
  for (int frame = 4; frame <= 12; ++frame) {
    t.Frame();
    const double time = t->GetTime().time;
    // Drawn where the body was one step ago, however the steps fall.
    EXPECT_NEAR(Drawn(body).position.x, kSpeed * (time - 0.02), 1e-4) << "frame " << frame;
    // The transform game code reads holds the simulated pose of the last step.
    EXPECT_NEAR(body.GetTransform().Position().x, kSpeed * t->GetTime().fixedTime, 1e-4);
  }
}

TEST_F(DrawPosesTest, WhatABodyCarriesMovesWithItsDrawnPoseButNotADynamicBodyOfItsOwn) {
  Object& body = Body("Body", nullptr, {0, 0, 0}, true);
  body.GetTransform().SetRotation(math::Euler(0, 90, 0));
  auto& rb = *body.GetComponent<Rigidbody>();
  rb.constraints = kFreezeRotation;
  rb.SetVelocity({kSpeed, 0, 0});
  Object& bone = body.AddChild("Bone");
  bone.GetTransform().SetLocalPosition({0, 1, 1});
  bone.GetTransform().SetLocalScale(Vec3(2));
  Object& kinematic = Body("Kinematic", &bone, {0, 0, 1}, false);
  kinematic.GetComponent<Rigidbody>()->isKinematic = true;
  Object& loose = Body("Loose", &body, {0, 0, -1}, false);
  Object& still = t->CreateObject("Still");
  t.Frames(4);
  t.Frame();
  ASSERT_GT(world.StepFraction(), 0.1f);

  DrawPoses poses;
  poses.Gather(t.rt());
  EXPECT_FALSE(poses.AllAtTransforms());
  const BodyPose drawn = poses.Pose(body.GetTransform());
  ASSERT_GT(body.GetTransform().Position().x - drawn.position.x, 0.01f);
  // Children keep their place relative to the drawn body (facing +x: local z is world x).
  ExpectNear(poses.Pose(bone.GetTransform()).position, drawn.position + Vec3(1, 1, 0));
  ExpectSameRotation(poses.Pose(bone.GetTransform()).rotation, drawn.rotation);
  const Mat4 boneMatrix = poses.WorldMatrix(bone.GetTransform());
  ExpectNear(math::TransformPoint(boneMatrix, Vec3(0, 0, 1)), drawn.position + Vec3(3, 1, 0));
  // A kinematic body rides along; a dynamic one is drawn where it is simulated.
  ExpectNear(poses.Pose(kinematic.GetTransform()).position, drawn.position + Vec3(3, 1, 0));
  ExpectNear(poses.Pose(loose.GetTransform()).position, loose.GetTransform().Position());
  ExpectNear(poses.Pose(still.GetTransform()).position, Vec3(0));
  // The one-transform form reads only the chain above it and agrees.
  for (const Object* o : {&body, &bone, &kinematic, &loose, &still}) {
    ExpectNear(DrawnPose(t.rt(), o->GetTransform()).position,
               poses.Pose(o->GetTransform()).position);
  }
}

TEST_F(DrawPosesTest, BodyIsDrawnAtItsTransformWhenNothingCanBeInterpolated) {
  Object& body = Body("Body", nullptr, {0, 0, 0}, true);
  auto& rb = *body.GetComponent<Rigidbody>();
  rb.SetVelocity({kSpeed, 0, 0});
  const Transform& tf = body.GetTransform();
  auto drawnAtTransform = [&] {
    DrawPoses poses;
    poses.Gather(t.rt());
    return poses.Pose(tf).position == tf.Position() &&
           poses.WorldMatrix(tf) == tf.LocalToWorldMatrix();
  };
  t.Frames(2);  // a single step so far
  EXPECT_TRUE(drawnAtTransform()) << "one step";
  t.Frames(3);
  EXPECT_FALSE(drawnAtTransform());
  // Moved after its step (a teleport from Update): shown there at once.
  body.GetTransform().SetPosition({10, 0, 0});
  EXPECT_TRUE(drawnAtTransform()) << "teleported";
  t.Frames(3);
  EXPECT_GT(Drawn(body).position.x, 10);
  EXPECT_LT(Drawn(body).position.x, tf.Position().x);
  rb.interpolate = false;
  t.Frame();
  EXPECT_TRUE(drawnAtTransform()) << "not interpolating";
}

TEST(DrawPosesWithoutPhysics, EverythingIsDrawnAtItsTransform) {
  testing::TestRuntime t;
  Object& o = t->CreateObject("Plain");
  o.GetTransform().SetPosition({1, 2, 3});
  DrawPoses poses;
  poses.Gather(t.rt());
  EXPECT_TRUE(poses.AllAtTransforms());
  EXPECT_EQ(poses.WorldMatrix(o.GetTransform()), o.GetTransform().LocalToWorldMatrix());
  EXPECT_EQ(DrawnPose(t.rt(), o.GetTransform()).position, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace engine
