#include "world/RuntimeColliderDisabler.h"

#include "engine/physics/PhysicsTestScene.h"

namespace {

using engine::Vec3;
using engine::physics_test::PhysicsScene;

// A physical crate with a loose lid and a hidden part, copied as decoration.
std::unique_ptr<engine::Object> Crate() {
  auto root = engine::Object::Create("Crate");
  root->GetTransform().SetPosition({0, 3, 0});
  root->AddComponent<RuntimeColliderDisabler>();
  root->AddComponent<engine::BoxCollider>();
  root->AddComponent<engine::Rigidbody>();
  engine::Object& lid = root->AddChild("Lid");
  lid.GetTransform().SetLocalPosition({0, 2, 0});
  lid.AddComponent<engine::BoxCollider>();
  lid.AddComponent<engine::Rigidbody>();
  engine::Object& hidden = root->AddChild("Hidden");
  hidden.AddComponent<engine::SphereCollider>().isTrigger = true;
  hidden.SetActive(false);
  return root;
}

TEST_F(PhysicsScene, RuntimeColliderDisablerTakesTheWholeTreeOutOfThePhysics) {
  Ground();
  engine::Object& crate = t->AddToScene(Crate());
  engine::Object& probe =
      Make("Probe", {0, 5, 0}, engine::physics_test::Body::Kinematic, true, Vec3(3));
  t.Frames(50);  // a second: dynamic bodies would have fallen onto the ground

  EXPECT_NEAR(crate.GetTransform().Position().y, 3, 1e-5f);
  EXPECT_NEAR(crate.Child(0).GetTransform().Position().y, 5, 1e-5f);
  for (engine::Rigidbody* rb : crate.GetComponentsInChildren<engine::Rigidbody>(true))
    EXPECT_TRUE(rb->isKinematic);
  for (engine::Collider* c : crate.GetComponentsInChildren<engine::Collider>(true)) {
    EXPECT_FALSE(c->Enabled());
    EXPECT_FALSE(c->InSimulation());
  }
  crate.Child(1).SetActive(true);  // the hidden part stays out when shown
  t.Frame();
  EXPECT_EQ(world.ColliderCount(), 2u);  // the ground and the probe
  EXPECT_TRUE(Take().empty());           // the probe over the lid met nothing
  (void)probe;
}

}  // namespace
