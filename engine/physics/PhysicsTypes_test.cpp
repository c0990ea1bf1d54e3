/*
 * Loads physics content from JSON text and then simulates it, so that both the field names and
 * their effect are tested. The fixture fills a registry, the loader turns text into a template
 * with it, and the tests check the template's fields before they instantiate it in a runtime with
 * a physics world and step that. One test uses sound content, the other content with faults that
 * must be reported without doing harm.
 */
#include "engine/physics/PhysicsTypes.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

class PhysicsTypes : public ::testing::Test {
 protected:
  PhysicsTypes() {
    RegisterPhysicsTypes(reg);
    // The log is shared by the whole process, so it is emptied here for the later checks to see
    // only what this test caused.
    Log::Clear();
  }
  TypeRegistry reg;
  Resources resources;
  // Declared last because it is built from reg and resources, and members are initialised in the
  // order of their declaration.
  ContentLoader loader{reg, resources, "content"};
};

// A yard: an icy ground box, a mesh ramp, and a crate with a ball and a
// capsule on it that falls onto the ground.
constexpr const char* kYard = R"({"name": "Yard", "children": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 1, 20], "material": "materials/ice.json"}}]},
    {"name": "Ramp", "transform": {"position": [5, 0, 0]}, "components": [
        {"type": "MeshCollider", "fields": {
            "positions": [[0, 0, 0], [0, 0, 2], [2, 1, 0], [2, 1, 2]],
            "indices": [0, 1, 2, 2, 1, 3]}}]},
    {"name": "Crate", "transform": {"position": [0, 3, 0]}, "components": [
        {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.1,
            "constraints": ["FreezeRotation", "FreezePositionX"],
            "collisionDetection": "Continuous"}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.75, 0],
                                              "isTrigger": true}}],
     "children": [
        {"name": "Handle", "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 1, "direction": 0,
                                                   "center": [0, 0, 0.6]}}]}]},
    {"name": "Lamp", "transform": {"position": [0, 3, 4]}, "components": [
        {"type": "Rigidbody", "fields": {"useGravity": true}},
        {"type": "SphereCollider"},
        {"type": "ConeTwistJoint", "fields": {"connectedBody": null, "anchor": [0, 1, 0],
            "axis": [0, 1, 0], "swingLimit1": 15, "swingLimit2": 20, "twistLimit": 5}}]}
]})";

TEST_F(PhysicsTypes, AuthoredBodiesAndCollidersSimulate) {
  EXPECT_EQ(reg.Verify(), 0);
  // The friction of -1 is raised to 0 by the material's OnValidate, while the bounciness of 0.1
  // already lies between 0 and 1 and stays as it is.
  auto ice = std::dynamic_pointer_cast<PhysicsMaterial>(loader.AssetFromText(
      "materials/ice.json",
      R"({"type": "PhysicsMaterial", "fields": {"friction": -1, "bounciness": 0.1}})"));
  ASSERT_TRUE(ice);
  EXPECT_EQ(ice->friction, 0.0f) << "validated into range";
  EXPECT_EQ(ice->bounciness, 0.1f);
  // Stored under the path that the Ground box names, before the yard is loaded, so that the box
  // can be checked later for holding this very instance.
  resources.AddAsset("materials/ice.json", ice);

  auto yard = loader.TemplateFromText("templates/yard.json", kYard);
  ASSERT_TRUE(yard);
  EXPECT_EQ(loader.ErrorCount(), 0);
  auto* body = yard->GetTransform().Find("Crate")->GetObject().GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass, 2);
  // The two authored names must end up as one combined mask in the public member.
  EXPECT_EQ(body->constraints, kFreezeRotation | kFreezePositionX);
  EXPECT_EQ(body->collisionDetection, CollisionDetection::Continuous);
  auto* ramp = yard->GetTransform().Find("Ramp")->GetObject().GetComponent<MeshCollider>();
  ASSERT_NE(ramp, nullptr);
  // Content fills a signed list, so this also checks that the values were carried over into the
  // unsigned indices the collider uses.
  EXPECT_EQ(ramp->Indices(), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(ramp->Positions().size(), 4u);
  auto* joint = yard->GetTransform().Find("Lamp")->GetObject().GetComponent<ConeTwistJoint>();
  EXPECT_EQ(joint->swingLimit2, 20);

  testing::TestRuntime t{0.02f};
  PhysicsWorld& world = t->AddModule<PhysicsWorld>();
  // The template only serves as the source; it is the copy that lives in the runtime and gets
  // simulated.
  Object& copy = t->Instantiate(*yard);
  t.Frames(100);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
  // The two bodies are Crate and Lamp. The six colliders are the ground box, the ramp mesh, the
  // crate's box and ball, the handle's capsule and the lamp's ball.
  EXPECT_EQ(world.BodyCount(), 2u);
  EXPECT_EQ(world.ColliderCount(), 6u);
  Object& crate = copy.GetTransform().Find("Crate")->GetObject();
  auto* box = crate.GetComponent<BoxCollider>();
  EXPECT_EQ(box->AttachedRigidbody(), crate.GetComponent<Rigidbody>());
  // Handle has no body of its own, so its capsule must belong to the one on its parent.
  EXPECT_EQ(crate.GetTransform()
                .Find("Handle")
                ->GetObject()
                .GetComponent<CapsuleCollider>()
                ->AttachedRigidbody(),
            crate.GetComponent<Rigidbody>());
  // Resting on the ground's top (y = 0), unturned.
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(math::Angle(crate.GetTransform().Rotation(), Quat(1, 0, 0, 0)), 0, 0.5f);
  auto ground = copy.GetTransform().Find("Ground")->GetObject().GetComponent<BoxCollider>();
  EXPECT_EQ(ground->material, ice);
  // The authored ramp is solid: a ray down onto it stops at its slope.
  auto hit = world.Raycast({6, 5, 1}, {0, -1, 0}, 10);
  // The ray comes down at x = 6, which is 1 along a ramp that starts at x = 5 and rises 1 over a
  // length of 2, so the height there is 0.5. The ground lies below at 0, so a ramp that was not
  // solid would give another name.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetObject().Name(), "Ramp");
  EXPECT_NEAR(hit->point.y, 0.5f, 0.01f);
  // The lamp, jointed to the world, hangs where its anchor was made.
  Object& lamp = copy.GetTransform().Find("Lamp")->GetObject();
  EXPECT_TRUE(lamp.GetComponent<ConeTwistJoint>()->Connected());
  // The anchor is one unit above the lamp's start at (0, 3, 4), hence the fixed point (0, 4, 4).
  EXPECT_NEAR(math::Distance(lamp.GetTransform().TransformPoint({0, 1, 0}), {0, 4, 4}), 0, 0.05f);
  EXPECT_NEAR(lamp.GetTransform().Position().y, 3, 0.05f);
}

// Holds an unknown flag name, a negative mass and a mesh whose four indices are no multiple of
// three and include 7 and -1 for only three vertices.
TEST_F(PhysicsTypes, BrokenPhysicsContentIsReportedAndHarmless) {
  auto root = loader.TemplateFromText("templates/broken.json", R"({"name": "Broken", "components": [
      {"type": "Rigidbody", "fields": {"constraints": ["FreezeSideways"], "mass": -3}},
      {"type": "MeshCollider", "fields": {"positions": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                          "indices": [0, 1, 7, -1]}}]})");
  ASSERT_TRUE(root);
  EXPECT_EQ(loader.ErrorCount(), 1) << "the unknown flag name";
  // The authored mass of -3 is replaced by a positive one without counting as a loading error.
  EXPECT_GT(root->GetComponent<Rigidbody>()->mass, 0);
  testing::TestRuntime t{0.02f};
  PhysicsWorld& world = t->AddModule<PhysicsWorld>();
  Object& copy = t->Instantiate(*root);
  copy.GetComponent<Rigidbody>()->isKinematic = true;  // keeps the mesh as triangles
  t.Frames(2);
  EXPECT_TRUE(Log::Contains("does not make triangles"));
  // The ray passes through the triangle that the three positions span, as 0.2 + 0.2 is less than
  // 1, so a miss means that the broken mesh left nothing to hit.
  EXPECT_FALSE(world.Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace engine
