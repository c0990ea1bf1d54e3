/*
 * Checks the push against a real simulated body. TurnedBox builds a rotated box with the helper
 * added before or after its Rigidbody, and the first test runs both orders, then enables the
 * helper a second time. The second test covers an object with no body.
 */
#include "world/ApplyImpulseWhenEnabled.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsTestScene.h"

namespace vorn {
namespace {

using engine::Vec3;

class ApplyImpulseScene : public engine::physics_test::PhysicsScene {
 protected:
  // A 2 kg box turned 90° about up: right is world -Z, forward world +X.
  engine::Object& TurnedBox(bool helperFirst) {
    // Without gravity the push is the only thing that changes the velocity.
    world.SetGravity(Vec3(0));
    auto root = engine::Object::Create("Crate");
    root->GetTransform().SetLocalEulerAngles({0, 90, 0});
    // Set before the object joins the scene, so the value is in place when OnEnable reads it.
    if (helperFirst) root->AddComponent<ApplyImpulseWhenEnabled>().impulse = {2, 4, 6};
    root->AddComponent<engine::BoxCollider>();
    auto& rb = root->AddComponent<engine::Rigidbody>();
    rb.mass = 2;
    if (!helperFirst) root->AddComponent<ApplyImpulseWhenEnabled>().impulse = {2, 4, 6};
    return t->AddToScene(std::move(root));
  }
};

TEST_F(ApplyImpulseScene, PushesAlongTheObjectsOwnAxesEachTimeItIsEnabled) {
  for (bool helperFirst : {true, false}) {
    SCOPED_TRACE(helperFirst ? "helper before the body" : "helper after the body");
    engine::Object& crate = TurnedBox(helperFirst);
    auto& rb = *crate.GetComponent<engine::Rigidbody>();
    // (right × 2 + up × 4 + forward × 6) ÷ 2 kg
    const Vec3 once(3, 2, -1);
    // Read before any frame has run: the impulse shows in the velocity at once.
    EXPECT_NEAR(rb.Velocity().x, once.x, 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, once.y, 1e-4f);
    EXPECT_NEAR(rb.Velocity().z, once.z, 1e-4f);
    t.Frames(10);  // 0.2 s of the real simulation
    // 3 m/s for 0.2 s gives 0.6 m along x, and -1 m/s gives -0.2 m along z.
    EXPECT_NEAR(crate.GetTransform().Position().x, once.x * 0.2f, 1e-3f);
    EXPECT_NEAR(crate.GetTransform().Position().z, once.z * 0.2f, 1e-3f);

    auto& helper = *crate.GetComponent<ApplyImpulseWhenEnabled>();
    helper.SetEnabled(false);
    EXPECT_NEAR(rb.Velocity().x, once.x, 1e-4f);
    helper.SetEnabled(true);
    // Disabling kept the velocity, so the second push adds to the first: x goes from 3 to 6 and z
    // from -1 to -2.
    EXPECT_NEAR(rb.Velocity().x, 2 * once.x, 1e-4f);
    EXPECT_NEAR(rb.Velocity().z, 2 * once.z, 1e-4f);
    // Both passes share one scene, so the crate is removed before the next is built.
    t->Destroy(crate);
    t.Frame();
  }
}

TEST_F(ApplyImpulseScene, WithoutABodyItReportsAndDoesNothing) {
  engine::Log::Clear();
  engine::Object& o = t->CreateObject("Loose");
  o.AddComponent<ApplyImpulseWhenEnabled>().impulse = {1, 0, 0};
  t.Frame();
  EXPECT_TRUE(engine::Log::Contains("no Rigidbody"));
  engine::Log::Clear();
}

}  // namespace
}  // namespace vorn
