// Bodies stepped by the engine on real Bullet: falling and resting, forces
// against mass, drag, freezes, kinematic bodies, bodies under parents, a
// body without a collider.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTestScene.h"

namespace engine::physics_test {
namespace {

TEST_F(PhysicsScene, FallingBodyLandsOnABoxAndRests) {
  Ground();
  Object& box = Make("Box", {0, 3, 0}, Body::Dynamic);
  t.Frames(150);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_LT(math::Length(box.GetComponent<Rigidbody>()->Velocity()), 0.05f);
}

TEST_F(PhysicsScene, ImpulseAndVelocityChangeActAtOnceForceOverTheNextStep) {
  world.SetGravity(Vec3(0));
  Object& o = Make("Box", {0, 0, 0}, Body::Dynamic);
  auto& rb = *o.GetComponent<Rigidbody>();
  rb.mass = 2;
  rb.angularDrag = 0;
  t.Frame();
  rb.AddForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5);  // impulse ÷ mass
  rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb.Velocity().x, 3.0f, 1e-5);
  rb.AddForce({0, 10, 0});  // 10 N on 2 kg for one 0.02 s step
  EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-6);
  t.Frame();
  EXPECT_NEAR(rb.Velocity().y, 0.1f, 1e-4);
  t.Frame();
  EXPECT_NEAR(rb.Velocity().y, 0.1f, 1e-4);  // forces last one step
  EXPECT_NEAR(o.GetTransform().Position().x, 3.0f * 0.04f, 1e-3);
}

TEST_F(PhysicsScene, DragShrinksSpeedByOneOverOnePlusDragTimesStep) {
  world.SetGravity(Vec3(0));
  Object& o = Make("Box", {0, 0, 0}, Body::Dynamic);
  auto& rb = *o.GetComponent<Rigidbody>();
  rb.drag = 1;
  rb.SetVelocity({10, 0, 0});
  t.Frames(50);
  EXPECT_NEAR(rb.Velocity().x, 10 * std::pow(1 / 1.02, 50), 0.02);
}

TEST_F(PhysicsScene, FrozenRotationStaysFrozenUnderTorque) {
  world.SetGravity(Vec3(0));
  struct Case {
    int constraints;
    Vec3 freeAxis;  // zero: no turning at all
  };
  const Case cases[] = {{kFreezeRotation, Vec3(0)},
                        {kFreezeRotationX | kFreezeRotationZ, Vec3(0, 1, 0)}};
  for (const Case& c : cases) {
    Object& o = Make("Box", {0, 0, 0}, Body::Dynamic, false, {1, 2, 3});
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.constraints = c.constraints;
    for (int i = 0; i < 30; ++i) {
      rb.AddTorque({50, 80, 30});
      t.Frame();
    }
    Quat q = o.GetTransform().Rotation();
    Vec3 up = q * math::kUp;
    EXPECT_NEAR(up.y, 1.0f, 1e-4) << c.constraints;  // never tipped over
    if (c.freeAxis == Vec3(0)) {
      EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5);
    } else {
      EXPECT_LT(std::abs(q.w), 0.99f);  // it did turn about the free axis
    }
    t->Destroy(o);
    t.Frame();
  }
}

TEST_F(PhysicsScene, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Ground();
  Object& pusher = Make("Pusher", {-3, 0.5f, 0}, Body::Kinematic);
  Object& crate = Make("Crate", {0, 0.5f, 0}, Body::Dynamic);
  for (int i = 0; i < 100; ++i) {
    pusher.GetTransform().Translate({0.05f, 0, 0}, Space::World);
    t.Frame();
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 2.0f, 1e-4);  // not moved by physics
  EXPECT_GT(crate.GetTransform().Position().x, 2.5f);
  auto hit = world.Raycast({2, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->GetObject(), &pusher);
}

TEST_F(PhysicsScene, NestedBodiesFollowOrDriveTheirPoseUnderAMovingParent) {
  Ground();
  Object& rig = t->CreateObject("Rig");
  rig.GetTransform().SetPosition({0, 3, 0});
  rig.GetTransform().SetEulerAngles({0, 90, 0});
  Object& arm = rig.AddChild("Arm");
  arm.GetTransform().SetLocalPosition({0, 0, 2});
  arm.AddComponent<BoxCollider>();
  arm.AddComponent<Rigidbody>().isKinematic = true;
  Object& bone = rig.AddChild("Bone");
  bone.GetTransform().SetLocalPosition({0, 0, -4});
  bone.AddComponent<SphereCollider>();
  bone.AddComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) {
    rig.GetTransform().Translate({0, 0, 0.05f}, Space::World);
    t.Frame();
  }
  // The kinematic arm rides with the rig, in Bullet as well.
  Vec3 armAt = arm.GetTransform().Position();
  EXPECT_NEAR(armAt.z, 3.0f, 1e-3);
  EXPECT_NEAR(armAt.x, 2.0f, 1e-3);
  auto hit = world.Raycast(armAt + Vec3(0, 5, 0), {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->GetObject(), &arm);
  // The dynamic bone fell to the ground, its world pose written under the rig.
  EXPECT_EQ(bone.Parent(), &rig);
  EXPECT_NEAR(bone.GetTransform().Position().y, 0.5f, 0.05f);
}

// Turns a kinematic body on another object dynamic, switches its collider on
// and gives it a speed, all inside a trigger callback (a drowning does that).
class Release : public Component {
  ENGINE_COMPONENT(Release)
 public:
  Rigidbody* body = nullptr;
  Vec3 speed{0};
  void OnTriggerEnter(Collider&) override { Go(*body, speed); }
  static void Go(Rigidbody& b, const Vec3& v) {
    b.isKinematic = false;
    b.GetObject().GetComponent<Collider>()->SetEnabled(true);
    b.AddForce(v, ForceMode::VelocityChange);
  }
};

TEST_F(PhysicsScene, BodyTurnedDynamicKeepsAVelocitySetInTheSameFrame) {
  world.SetGravity(Vec3(0));
  const Vec3 speed{4, 0, 1};
  for (bool inCallback : {false, true}) {
    SCOPED_TRACE(inCallback ? "inside a trigger callback" : "between frames");
    // A kinematic bone with its collider off, under a rig, as a ragdoll waits.
    Object& rig = t->CreateObject("Rig");
    Object& bone = rig.AddChild("Bone");
    bone.GetTransform().SetLocalPosition({0, 3, 0});  // clear of the rig's own collider
    bone.AddComponent<SphereCollider>().SetEnabled(false);
    auto& rb = bone.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.angularDrag = 0;
    Object* volume = nullptr;
    if (inCallback) {
      volume = &Make("Volume", {20, 0, 0}, Body::None, true);
      auto& release = rig.AddComponent<Release>();
      release.body = &rb;
      release.speed = speed;
      rig.AddComponent<SphereCollider>();
      rig.AddComponent<Rigidbody>().isKinematic = true;
    }
    t.Frames(3);
    if (inCallback) {
      // A jump of 20 m in one step: none of that pose change becomes speed.
      rig.GetTransform().SetPosition({20, 0, 0});
      t.Frame();  // the rig enters the volume; the bone is let go
    } else {
      Release::Go(rb, speed);
    }
    t.Frame();
    EXPECT_NEAR(rb.Velocity().x, speed.x, 1e-4);
    EXPECT_NEAR(rb.Velocity().z, speed.z, 1e-4);
    const Vec3 at = bone.GetTransform().Position();
    t.Frames(5);
    EXPECT_NEAR(bone.GetTransform().Position().x - at.x, speed.x * 0.1f, 1e-3);
    t->Destroy(rig);
    if (volume) t->Destroy(*volume);
    t.Frame();
  }
}

TEST_F(PhysicsScene, BodiesAndCollidersComeAndGoAtRunTime) {
  Object& ground = Ground();
  Object& box = Make("Box", {0, 2, 0}, Body::Dynamic);
  t.Frames(100);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
  // The floor goes: the box falls through.
  ground.GetComponent<BoxCollider>()->SetEnabled(false);
  t.Frames(20);
  EXPECT_LT(box.GetTransform().Position().y, 0.0f);
  // A static collider gets a body: it starts to fall.
  ground.GetComponent<BoxCollider>()->SetEnabled(true);
  Object& shelf = Make("Shelf", {5, 5, 0}, Body::None);
  t.Frames(5);
  shelf.AddComponent<Rigidbody>();
  t.Frames(20);
  EXPECT_LT(shelf.GetTransform().Position().y, 4.5f);
  // A body with two child colliders rests on the lower one.
  Object& cart = t->CreateObject("Cart");
  cart.GetTransform().SetPosition({-5, 3, 0});
  cart.AddComponent<Rigidbody>();
  cart.AddChild("Top").AddComponent<BoxCollider>().center = {0, 1, 0};
  cart.AddChild("Bottom").AddComponent<SphereCollider>().center = {0, -1, 0};
  t.Frames(150);
  EXPECT_NEAR(cart.GetTransform().Position().y, 1.5f, 0.1f);
  // Removing a body's collider and the body itself while touching is safe.
  t->Destroy(*cart.Child(1).GetComponent<SphereCollider>());
  t.Frame();
  t->Destroy(*cart.GetComponent<Rigidbody>());
  t.Frames(5);
  EXPECT_EQ(world.BodyCount(), 2u);  // the box and the shelf
}

TEST_F(PhysicsScene, StepFractionIsTheTimeSinceTheLastStepOverTheStep) {
  // 60 Hz frames on 50 Hz steps; a stopped clock keeps the fraction.
  t.SetFrameTime(1.0f / 60);
  const float expected[] = {5.0f / 6, 4.0f / 6, 3.0f / 6, 2.0f / 6, 1.0f / 6, 0, 5.0f / 6};
  for (float want : expected) {
    t.Frame();
    EXPECT_NEAR(world.StepFraction(), want, 1e-4f) << "frame " << t->GetTime().frameCount;
  }
  t->GetTime().timeScale = 0;
  t.Frames(3);
  EXPECT_NEAR(world.StepFraction(), 5.0f / 6, 1e-4f);
}

// Turns its object in every physics step, as steering does.
class TurnEachStep : public Component {
  ENGINE_COMPONENT(TurnEachStep)
 public:
  void FixedUpdate() override { GetTransform().Rotate(math::kUp, 10, Space::World); }
};

TEST_F(PhysicsScene, InterpolatingBodyKeepsItsLastTwoStepPosesUntilMovedOutsideTheSteps) {
  world.SetGravity(Vec3(0));
  Object& o = Make("Box", {0, 0, 0}, Body::Dynamic);
  o.AddComponent<TurnEachStep>();  // from the second frame on, once started
  auto& rb = *o.GetComponent<Rigidbody>();
  Object& plain = Make("Plain", {5, 0, 0}, Body::Dynamic);
  rb.interpolate = true;
  rb.SetVelocity({1, 0, 0});
  EXPECT_EQ(rb.LastStepPoses(), nullptr);
  t.Frame();
  ASSERT_NE(rb.LastStepPoses(), nullptr);
  // One step: nothing to draw between yet.
  EXPECT_EQ(rb.LastStepPoses()->previous, rb.LastStepPoses()->last);
  t.Frame();
  const Rigidbody::StepPoses p = *rb.LastStepPoses();
  EXPECT_NEAR(p.previous.position.x, 0.02f, 1e-5f);
  EXPECT_NEAR(p.last.position.x, 0.04f, 1e-5f);
  EXPECT_EQ(p.last.position, o.GetTransform().Position());
  // The turn made in FixedUpdate belongs to the step.
  EXPECT_NEAR(math::Angle(p.previous.rotation, p.last.rotation), 10, 1e-2f);
  EXPECT_EQ(plain.GetComponent<Rigidbody>()->LastStepPoses(), nullptr);

  // A teleport between frames: the next step starts from it, not from the old pose.
  o.GetTransform().SetPosition({10, 0, 0});
  t.Frame();
  EXPECT_NEAR(rb.LastStepPoses()->previous.position.x, 10, 1e-5f);
  EXPECT_NEAR(rb.LastStepPoses()->last.position.x, 10.02f, 1e-5f);
  // Switched off, nothing is kept.
  rb.interpolate = false;
  t.Frame();
  EXPECT_EQ(rb.LastStepPoses(), nullptr);
}

TEST_F(PhysicsScene, ABodyWithoutAColliderMeetsNothingUntilItGetsOne) {
  Ground();
  Object& piece = t->CreateObject("Piece");
  piece.GetTransform().SetPosition({0, -0.2f, 0});  // inside the ground
  auto& body = piece.AddComponent<Rigidbody>();
  body.useGravity = false;
  t.Frames(2);
  EXPECT_EQ(world.BulletWorld().getPairCache()->getNumOverlappingPairs(), 0);
  // Given a collider it meets the ground again: it falls onto it and rests.
  piece.GetTransform().SetPosition({0, 2, 0});
  piece.AddComponent<SphereCollider>().radius = 0.5f;
  body.useGravity = true;
  t.Frames(100);
  EXPECT_NEAR(piece.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST(PhysicsWithoutWorld, ComponentsLogOneErrorEachAndDoNothing) {
  testing::TestRuntime t(0.02f);
  Object& o = t->CreateObject("Lonely");
  o.AddComponent<BoxCollider>();
  auto& rb = o.AddComponent<Rigidbody>();
  o.SetActive(false);
  o.SetActive(true);
  t.Frames(5);
  EXPECT_EQ(Log::Errors().size(), 2u);
  EXPECT_TRUE(Log::Contains("no PhysicsWorld"));
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0));
  EXPECT_FALSE(rb.InSimulation());
}

}  // namespace
}  // namespace engine::physics_test
