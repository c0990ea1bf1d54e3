/*
 * Sends an untagged crate and then a tagged player through the same zone, with one shared list
 * showing who raised what.
 */
#include "world/TriggerRelay.h"

#include "engine/physics/PhysicsTestScene.h"

namespace {

using engine::Vec3;
using engine::physics_test::Body;
using engine::physics_test::PhysicsScene;

TEST_F(PhysicsScene, TriggerRelayForwardsOnlyThePlayersComingAndGoing) {
  engine::Object& zone = Make("Zone", {0, 0, 0}, Body::None, true, Vec3(4));
  auto& relay = zone.AddComponent<TriggerRelay>();
  std::vector<std::string> seen;
  relay.onTriggerEnter.innerEvent.AddListener([&] { seen.push_back("enter"); });
  relay.onTriggerExit.innerEvent.AddListener([&] { seen.push_back("exit"); });
  engine::Object& crate = Make("Crate", {10, 0, 0}, Body::Kinematic);
  engine::Object& player = Make("Player", {-10, 0, 0}, Body::Kinematic);
  player.SetTag("Player");
  // Both take the same path, with a frame after each move so that physics sees the stop inside;
  // the crate must add nothing to the list.
  for (engine::Object* o : {&crate, &player}) {
    o->GetTransform().SetPosition(Vec3(0));
    t.Frame();
    o->GetTransform().SetPosition({10, 0, 0});
    t.Frame();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
