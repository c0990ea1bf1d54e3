// Spare shapes and collision objects: reused memory, fresh contents.
#include "engine/physics/ShapePool.h"

#include "engine/physics/PhysicsTestScene.h"

namespace engine::physics_test {
namespace {

// An address kept as a number: the pool may have freed what it pointed at.
template <class T>
uintptr_t Address(const T* p) {
  return reinterpret_cast<uintptr_t>(p);
}

TEST(ShapePool, ASpareIsReusedOnlyForItsOwnTypeAndIsBuiltAfresh) {
  ShapePool pool;
  std::unique_ptr<btCollisionShape> sphere = pool.Make<btSphereShape>(1.0f);
  const uintptr_t memory = Address(sphere.get());
  pool.Recycle(std::move(sphere));
  // Another type leaves the spare sphere alone.
  std::unique_ptr<btCollisionShape> box = pool.Make<btBoxShape>(btVector3(1, 2, 3));
  EXPECT_NE(Address(box.get()), memory);
  EXPECT_EQ(pool.SpareShapes(), 1u);
  std::unique_ptr<btCollisionShape> again = pool.Make<btSphereShape>(2.5f);
  EXPECT_EQ(Address(again.get()), memory);
  EXPECT_FLOAT_EQ(static_cast<btSphereShape&>(*again).getRadius(), 2.5f);
  EXPECT_EQ(pool.SpareShapes(), 0u);
  // Hulls and meshes carry data worth rebuilding for: not kept.
  pool.Recycle(std::make_unique<btConvexHullShape>());
  EXPECT_EQ(pool.SpareShapes(), 0u);
}

TEST(ShapePool, AReusedObjectKeepsNothingOfItsEarlierUse) {
  ShapePool pool;
  std::unique_ptr<btCollisionObject> o = pool.TakeObject();
  const btCollisionObject fresh;
  o->setUserIndex(7);
  o->setFriction(0.1f);
  o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  const uintptr_t memory = Address(o.get());
  pool.Recycle(std::move(o));
  std::unique_ptr<btCollisionObject> again = pool.TakeObject();
  EXPECT_EQ(Address(again.get()), memory);
  EXPECT_EQ(again->getUserIndex(), fresh.getUserIndex());
  EXPECT_EQ(again->getFriction(), fresh.getFriction());
  EXPECT_EQ(again->getCollisionFlags(), fresh.getCollisionFlags());
}

// A piece spawned after another left, and a collider switched off and on,
// collide at their own sizes with the shapes they were given again.
TEST_F(PhysicsScene, CollidersGetShapesOfTheirOwnSizeFromTheSpares) {
  Object& small = Make("Small", {0, 0, 0}, Body::None);
  Object& rider = Make("Rider", {0, 5, 0}, Body::Kinematic, true);
  t.Frame();
  t->Destroy(small);
  t->Destroy(rider);
  t.Frame();
  Object& big = Make("Big", {5, 0, 0}, Body::None, false, Vec3(4));
  Make("Zone", {-5, 0, 0}, Body::Kinematic, true, Vec3(2));
  auto names = [&](Vec3 at) {
    std::vector<std::string> out;
    for (const auto& c :
         world.OverlapSphere(at, 0.05f, kAllLayers, QueryTriggerInteraction::Collide))
      out.push_back(c->GetObject().Name());
    return out;
  };
  const std::vector<std::string> bigOnly{"Big"}, zoneOnly{"Zone"}, none{};
  EXPECT_EQ(names({3.1f, 0, 0}), bigOnly);
  EXPECT_EQ(names({2.8f, 0, 0}), none);
  EXPECT_EQ(names({-4.1f, 0, 0}), zoneOnly);
  EXPECT_EQ(names({0, 0, 0}), none);
  auto* box = big.GetComponent<BoxCollider>();
  box->SetEnabled(false);
  EXPECT_EQ(names({3.1f, 0, 0}), none);
  box->SetEnabled(true);
  EXPECT_EQ(names({3.1f, 0, 0}), bigOnly);
}

}  // namespace
}  // namespace engine::physics_test
