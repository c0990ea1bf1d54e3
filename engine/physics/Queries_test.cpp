// Overlap sphere, sphere cast and raycast against a pushed world.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestScene.h"

namespace engine::physics_test {
namespace {

// Keeps the order of the results, so the expectations below check order as well as content.
std::vector<std::string> Names(const std::vector<Ref<Collider>>& cs) {
  std::vector<std::string> out;
  out.reserve(cs.size());
  for (const auto& c : cs)
    out.push_back(c->GetObject().Name());
  return out;
}

// The boxes are 1 wide, so those centred 1 away from the origin begin at 0.5, inside the query
// sphere of radius 1, while Far begins at 8.5.
TEST_F(PhysicsScene, OverlapSphereHonoursLayerMasksAndTriggerChoice) {
  Make("Rock", {1, 0, 0}, Body::None);
  Object& enemy = Make("Enemy", {-1, 0, 0}, Body::Kinematic);
  enemy.SetLayer(3);
  Make("Zone", {0, 1, 0}, Body::None, true);
  Make("Far", {9, 0, 0}, Body::None);
  using Q = QueryTriggerInteraction;
  struct Case {
    uint32_t mask;
    Q triggers;
    std::vector<std::string> expected;
  };
  // The last two rows are opposites: only layer 3, which is Enemy, then every layer but 3, where
  // Zone is dropped as a trigger and Rock remains.
  const Case cases[] = {
      {kAllLayers, Q::Collide, {"Rock", "Enemy", "Zone"}},
      {kAllLayers, Q::UseGlobal, {"Rock", "Enemy", "Zone"}},
      {kAllLayers, Q::Ignore, {"Rock", "Enemy"}},
      {1u << 3, Q::Collide, {"Enemy"}},
      {~(1u << 3), Q::Ignore, {"Rock"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(world.OverlapSphere(Vec3(0), 1.0f, c.mask, c.triggers)), c.expected)
        << c.mask << " " << int(c.triggers);
  }
  // The caller's own filter, into the caller's list.
  std::vector<Ref<Collider>> kept;
  world.OverlapSphere(Vec3(0), 1.0f, kept, kAllLayers, Q::Collide,
                      [](const Collider& c) { return c.GetObject().Name() != "Rock"; });
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"Enemy", "Zone"}));
  // With the default arguments the query follows this world setting, so Zone drops out.
  world.queriesHitTriggers = false;
  EXPECT_EQ(Names(world.OverlapSphere(Vec3(0), 1.0f)), (std::vector<std::string>{"Rock", "Enemy"}));
  // Pushed before the query: a collider moved this frame is found where it is now.
  enemy.GetTransform().SetPosition({9, 0, 0});
  EXPECT_EQ(Names(world.OverlapSphere({9, 0, 0}, 0.5f)),
            (std::vector<std::string>{"Enemy", "Far"}));
  // Between queries with nothing moved, edits through the setters are seen.
  auto* far = world.OverlapSphere({9, 0, 0}, 0.5f).back()->GetObject().GetComponent<BoxCollider>();
  // Far is last in the list checked above, so back() is that box. At size 6 it spans x from 6 to
  // 12 and covers 11.5; at size 1 it ended at 9.5.
  far->SetSize(Vec3(6));
  EXPECT_EQ(Names(world.OverlapSphere({11.5f, 0, 0}, 0.1f)), (std::vector<std::string>{"Far"}));
  far->SetTrigger(true);
  EXPECT_TRUE(world.OverlapSphere({11.5f, 0, 0}, 0.1f, kAllLayers, Q::Ignore).empty());
  // A plain field edit is seen once a step has run.
  far->isTrigger = false;
  t.Frame();
  EXPECT_EQ(Names(world.OverlapSphere({11.5f, 0, 0}, 0.1f, kAllLayers, Q::Ignore)),
            (std::vector<std::string>{"Far"}));
}

// The hero's capsule surrounds the start of the cast and must not be reported, nor may the trigger
// halfway down.
TEST_F(PhysicsScene, SphereCastFindsGroundWithinReachAndIgnoresItsStartingCapsule) {
  Ground();
  Object& hero = t->CreateObject("Hero");
  hero.GetTransform().SetPosition({0, 5, 0});
  auto& capsule = hero.AddComponent<CapsuleCollider>();
  capsule.height = 2;
  capsule.radius = 0.5f;
  auto& rb = hero.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  Make("Zone", {0, 2, 0}, Body::None, true);  // triggers are skipped
  auto hit = world.SphereCast({0, 5, 0}, 0.3f, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetObject().Name(), "Ground");
  // The sphere touches the ground, at height 0, when its centre is at 0.3, so it travels 5 - 0.3 =
  // 4.7. The reach of 4.5 below therefore falls short.
  EXPECT_NEAR(hit->distance, 4.7f, 0.02f);
  EXPECT_NEAR(hit->point.y, 0.0f, 0.02f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3);
  EXPECT_FALSE(world.SphereCast({0, 5, 0}, 0.3f, {0, -1, 0}, 4.5f));
  // From 12 the sphere would need 11.7, beyond the reach of 10; from 10.2 it needs 9.9 and just
  // gets there.
  EXPECT_FALSE(world.SphereCast({5, 12, 0}, 0.3f, {0, -1, 0}, 10));
  EXPECT_TRUE(world.SphereCast({5, 10.2f, 0}, 0.3f, {0, -1, 0}, 10));
  // From above the hero, the cast meets the hero first.
  hit = world.SphereCast({0, 9, 0}, 0.3f, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &capsule);
  EXPECT_EQ(hit->AttachedRigidbody(), &rb);
}

// Guards against skipping the whole body when the cast starts inside one of its parts.
TEST_F(PhysicsScene, SphereCastSkipsOnlyTheStartingPartOfABodyOfSeveralColliders) {
  Ground();
  // One body of two boxes: the cast starts inside the upper one and meets the
  // lower one.
  Object& tower = Make("Tower", {0, 5, 0}, Body::Kinematic);
  Object& foot = tower.AddChild("Foot");
  foot.GetTransform().SetLocalPosition({0, -3, 0});
  foot.AddComponent<BoxCollider>();
  auto hit = world.SphereCast({0, 5, 0}, 0.3f, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetObject().Name(), "Foot");
  // Foot is centred at 5 - 3 = 2, so its top is at 2.5. The sphere stops with its centre at 2.8,
  // after 2.2.
  EXPECT_NEAR(hit->distance, 2.2f, 0.02f);
}

// Checks that queries follow poses changed by the steps themselves, with no edit from outside
// between them.
TEST_F(PhysicsScene, QueriesSeeWhereTheLastStepMovedBodies) {
  Object& box = Make("Box", {0, 5, 0}, Body::Dynamic);
  box.GetComponent<Rigidbody>()->SetVelocity({0, 0, 50});
  // A kinematic body riding under the dynamic one moves with it.
  Object& rider = box.AddChild("Rider");
  rider.GetTransform().SetLocalPosition({3, 0, 0});
  // The rider sits 3 to the side and is small, so the two boxes stay apart and each query finds
  // only one of them.
  rider.AddComponent<BoxCollider>().size = Vec3(0.5f);
  rider.AddComponent<Rigidbody>().isKinematic = true;
  t.Frame();
  EXPECT_TRUE(world.OverlapSphere({0, 5, 0}, 0.1f).empty());  // settles the query state
  t.Frames(5);
  Vec3 at = box.GetTransform().Position();
  // Makes sure the box has left its starting place; otherwise the last check, that the old place
  // is empty, would mean little.
  ASSERT_GT(at.z, 4.0f);
  EXPECT_EQ(Names(world.OverlapSphere(at, 0.1f)), (std::vector<std::string>{"Box"}));
  EXPECT_EQ(Names(world.OverlapSphere(rider.GetTransform().Position(), 0.1f)),
            (std::vector<std::string>{"Rider"}));
  EXPECT_TRUE(world.OverlapSphere({0, 5, 0}, 0.1f).empty());
}

// What the world notices without being told: a static collider moved through
// its parent (by the very next query, also when the parent was edited twice
// unread), plain field edits of colliders and bodies (by the next step), and
// a collider destroyed after its move was noted.
TEST_F(PhysicsScene, ParentMovesAndPlainFieldEditsReachTheWorld) {
  Object& holder = t->CreateObject("Holder");
  Object& box = Make("Box", {0, 0, 0}, Body::None);
  box.GetTransform().SetParent(&holder.GetTransform());
  auto& collider = *box.GetComponent<BoxCollider>();
  t.Frame();
  const auto boxAt = [&](Vec3 at) {
    return Names(world.OverlapSphere(at, 0.1f)) == std::vector<std::string>{"Box"};
  };
  ASSERT_TRUE(boxAt({0, 0, 0}));

  holder.GetTransform().SetPosition({5, 0, 0});
  EXPECT_TRUE(boxAt({5, 0, 0}));
  EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 0.1f).empty());
  holder.GetTransform().SetPosition({6, 0, 0});
  holder.GetTransform().SetPosition({7, 0, 0});
  EXPECT_TRUE(boxAt({7, 0, 0}));

  collider.center = {0, 3, 0};
  t.Frame();
  EXPECT_TRUE(boxAt({7, 3, 0}));
  collider.size = Vec3(4);
  t.Frame();
  EXPECT_TRUE(boxAt({8.8f, 3, 0}));

  Object& crate = Make("Crate", {0, 10, 0}, Body::Kinematic);
  t.Frames(3);
  EXPECT_EQ(crate.GetTransform().Position().y, 10.0f);
  crate.GetComponent<Rigidbody>()->isKinematic = false;
  t.Frames(25);  // half a second: a fall of 1.2
  EXPECT_LT(crate.GetTransform().Position().y, 9.5f);

  holder.GetTransform().SetPosition({0, 0, 0});
  t->Destroy(box);
  t.Frame();
  EXPECT_TRUE(world.OverlapSphere({0, 3, 0}, 0.1f).empty());
  EXPECT_TRUE(world.OverlapSphere({7, 3, 0}, 0.1f).empty());
}

TEST_F(PhysicsScene, RaycastReturnsTheNearestAcceptedCollider) {
  Ground();
  Object& roof = Make("Roof", {0, 3, 0}, Body::None);
  roof.SetLayer(5);
  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetObject().Name(), "Roof");
  // The roof's top is at 3.5, so the ray from 10 travels 6.5. With layer 5 masked out, the next
  // cast passes through to the ground.
  EXPECT_NEAR(hit->distance, 6.5f, 1e-3);
  hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20, ~(1u << 5));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetObject().Name(), "Ground");
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 1, 0}, 20));
}

TEST_F(PhysicsScene, ColliderBoundsAreInWorldSpace) {
  // Sizes 2, 4 and 6 with x scaled by 2 give half extents 2·2/2 = 2, 4/2 = 2 and 6/2 = 3.
  Object& o = Make("Crate", {1, 2, 3}, Body::None, false, {2, 4, 6});
  o.GetTransform().SetLocalScale({2, 1, 1});
  Bounds b = o.GetComponent<BoxCollider>()->WorldBounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4);
  EXPECT_NEAR(b.extents.x, 2, 0.05f);
  EXPECT_NEAR(b.extents.y, 2, 0.05f);
  EXPECT_NEAR(b.extents.z, 3, 0.05f);
}

}  // namespace
}  // namespace engine::physics_test
