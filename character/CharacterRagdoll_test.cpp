// The ragdoll: frozen bones until the loss, then limp bones, the order of the
// death reactions, and buoyancy and viscosity under the water surface.

#include "character/CharacterRagdoll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterTestWorld.h"
#include "character/DeathTrigger.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/SphereCollider.h"

namespace vorn {
namespace {

using engine::Object;
using engine::Rigidbody;
using engine::Vec3;
using testing::CharacterTestWorld;

// The test character with two bones below its ragdoll root (a spine and a
// head, jointed) and the ragdoll component on the character.
struct Limp {
  // `authoredFrozen` false authors the bones dynamic with colliders on, to
  // show that the first frame freezes them whatever the content says.
  explicit Limp(bool authoredFrozen = true) {
    auto spineTree = Object::Create("Spine");
    Object& spine = *spineTree;
    spine.GetTransform().SetLocalPosition({0, 0.4f, 0});
    Bone(spine, authoredFrozen).AddComponent<engine::BoxCollider>().size = {0.3f, 0.4f, 0.2f};
    Object& head = spine.AddChild("Head");
    head.GetTransform().SetLocalPosition({0, 0.4f, 0});
    Bone(head, authoredFrozen);
    auto& headBall = head.AddComponent<engine::SphereCollider>();
    headBall.radius = 0.15f;
    headBall.SetEnabled(authoredFrozen ? false : true);
    spine.GetComponent<engine::BoxCollider>()->SetEnabled(!authoredFrozen);
    spine.AddComponent<engine::ConeTwistJoint>().connectedBody = Root();
    head.AddComponent<engine::ConeTwistJoint>().connectedBody = spine.GetComponent<Rigidbody>();
    Root()->GetObject().AdoptChild(std::move(spineTree));

    Object& player = w.character->GetObject();
    animator = &player.AddComponent<engine::Animator>();
    ragdoll = &player.AddComponent<CharacterRagdoll>();
    ragdoll->animator = animator;
    w.Steps(1);  // the ragdoll's first frame
  }
  static Object& Bone(Object& o, bool frozen) {
    o.AddComponent<Rigidbody>().isKinematic = frozen;
    return o;
  }
  Rigidbody* Root() { return w.character->RagdollRoot(); }
  std::vector<Object*> Bones() {
    Object& spine = Root()->GetObject().Child(0);
    return {&spine, &spine.Child(0)};
  }
  static bool Frozen(const Object& o) {
    for (const engine::Collider* c : o.GetComponents<engine::Collider>()) {
      if (c->Enabled()) return false;
    }
    return o.GetComponent<Rigidbody>()->isKinematic;
  }

  CharacterTestWorld w;
  engine::Animator* animator = nullptr;
  CharacterRagdoll* ragdoll = nullptr;
};

TEST(CharacterRagdoll, DefaultsFloatAndSlowTheRootOnlyBelowTheSurface) {
  Limp limp;
  limp.w.events->onGameLost.Invoke();
  limp.w.Steps(1);  // the bones are rebuilt dynamic
  Rigidbody& root = *limp.Root();
  struct Case {
    const char* name;
    float height;
    Vec3 velocity;
    Vec3 change;  // made by one physics step of the ragdoll
  };
  const Case cases[] = {
      {"on dry land", 0.5f, {0, -1, 0}, {0, 0, 0}},
      {"2 below and sinking", -2, {0, -3, 0}, {0, 0.8f, 0}},
      {"2 below and rising at 0.6", -2, {0, 0.6f, 0}, {0, 0, 0}},
      {"drifting at 4 under water", -2, {4, 0.6f, 0}, {-0.3f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root.GetTransform().SetPosition({100, c.height, 0});
    root.SetVelocity(c.velocity);
    // Its own step only: the joints share a speed change out in the simulation.
    limp.ragdoll->FixedUpdate();
    const Vec3 change = root.Velocity() - c.velocity;
    EXPECT_NEAR(change.x, c.change.x, 2e-3);
    EXPECT_NEAR(change.y, c.change.y, 2e-3);
    EXPECT_NEAR(change.z, c.change.z, 2e-3);
  }
}

TEST(CharacterRagdoll, FirstFrameFreezesEveryBoneAndTheRootThenWaitsDisabled) {
  Limp limp(false);
  ASSERT_EQ(limp.ragdoll->ragdollAnchors.size(), 2u);
  std::vector<Object*> bones = limp.Bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    EXPECT_EQ(limp.ragdoll->ragdollAnchors[i].Get(), bones[i]);
    EXPECT_TRUE(Limp::Frozen(*bones[i])) << bones[i]->Name();
  }
  EXPECT_TRUE(Limp::Frozen(limp.Root()->GetObject()));
  EXPECT_FALSE(limp.ragdoll->Enabled());
  EXPECT_TRUE(limp.animator->Enabled());
}

TEST(CharacterRagdoll, DrowningHandsTheBonesToPhysicsAndThrowsTheRootAlongTheFacing) {
  Limp limp;
  CharacterTestWorld& w = limp.w;
  w.character->forwardDeathImpulseStrength = 4;
  w.character->GetTransform().SetEulerAngles({0, 90, 0});  // facing +X
  std::vector<std::string> order;
  w.events->onGameLost.innerEvent.AddListener(
      [&] { order.push_back(limp.Root()->isKinematic ? "lost: root frozen" : "lost: root limp"); });
  w.character->onCharacterDied.innerEvent.AddListener([&] { order.emplace_back("died"); });
  Rigidbody& root = *limp.Root();
  w.Volume<DeathTrigger>("Sea", {0, 0, 0}, {4, 4, 4});
  w.Steps(2);

  EXPECT_EQ(order, (std::vector<std::string>{"lost: root limp", "died"}));
  EXPECT_TRUE(limp.ragdoll->Enabled());
  EXPECT_FALSE(limp.animator->Enabled());
  for (Object* bone : limp.Bones())
    EXPECT_FALSE(Limp::Frozen(*bone)) << bone->Name();
  EXPECT_FALSE(Limp::Frozen(root.GetObject()));
  // The character's own body stops and its capsule leaves the physics.
  EXPECT_TRUE(w.Body().isKinematic);
  EXPECT_FALSE(w.character->capsuleCollider->Enabled());
  // The throw survived into the step after the death: along +X, at about 4.
  w.Steps(1);
  EXPECT_GT(root.Velocity().x, 3.0f);
  EXPECT_NEAR(root.Velocity().z, 0, 0.5f);
}

}  // namespace
}  // namespace vorn
