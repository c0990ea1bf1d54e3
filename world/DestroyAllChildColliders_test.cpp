/*
 * Builds a body with colliders of several kinds above the ground, lets the component remove them,
 * and checks both the collider counts and the fall that follows.
 */
#include "world/DestroyAllChildColliders.h"

#include "engine/physics/PhysicsTestScene.h"

namespace vorn {
namespace {

using engine::Vec3;
using engine::physics_test::Body;
using engine::physics_test::PhysicsScene;

TEST_F(PhysicsScene, DestroyAllChildCollidersLeavesBodiesWithNothingToCollideWith) {
  Ground();
  auto root = engine::Object::Create("Rubble");
  root->GetTransform().SetPosition({0, 2, 0});
  root->AddComponent<DestroyAllChildColliders>();
  root->AddComponent<engine::BoxCollider>();
  root->AddComponent<engine::Rigidbody>();
  engine::Object& stone = root->AddChild("Stone");
  stone.AddComponent<engine::SphereCollider>();
  // A second collider on the same object, and a trigger, so neither case may be passed over.
  stone.AddComponent<engine::BoxCollider>().isTrigger = true;
  engine::Object& hidden = root->AddChild("Hidden");
  hidden.AddComponent<engine::BoxCollider>();
  // An inactive child is found only because the search asks for inactive objects too.
  hidden.SetActive(false);
  engine::Object& rubble = t->AddToScene(std::move(root));

  t.Frame();
  EXPECT_TRUE(rubble.GetComponentsInChildren<engine::Collider>(true).empty());
  EXPECT_NE(rubble.GetComponent<engine::Rigidbody>(), nullptr);  // only colliders go
  EXPECT_EQ(world.ColliderCount(), 1u);                          // the ground
  // Any solid collider left on the body would let the ground hold it up.
  t.Frames(50);
  EXPECT_LT(rubble.GetTransform().Position().y, -1.0f);  // fell through the ground
}

}  // namespace
}  // namespace vorn
