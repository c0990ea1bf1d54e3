/*
 * Moves probe objects in and out of a TriggerEvents zone at the origin and checks its count and
 * the order of raised events. The fixture's listeners write both events into one list, so a
 * missing, doubled or misplaced event shows up in a single comparison.
 */
#include "world/TriggerEvents.h"

#include "engine/physics/PhysicsTestScene.h"
#include "world/TriggerEventActivator.h"

namespace vorn {
namespace {

using engine::Vec3;
using engine::physics_test::Body;
using engine::physics_test::PhysicsScene;

struct TriggerEventsTest : PhysicsScene {
  TriggerEventsTest() {
    engine::Object& zone = Make("Zone", {0, 0, 0}, Body::None, false, Vec3(4));
    // Added before TriggerEvents, whose Awake freezes just the bodies it finds when it runs.
    zone.AddComponent<engine::Rigidbody>();  // frozen by the component
    events = &zone.AddComponent<TriggerEvents>();
    events->onTriggerActivatorEnter.innerEvent.AddListener([this] { seen.push_back("enter"); });
    events->onTriggerActivatorExit.innerEvent.AddListener([this] { seen.push_back("exit"); });
  }
  engine::Object& Probe(const std::string& name, bool activator) {
    // Probes start at x = 10, outside the zone, so nothing is counted until Put moves them.
    engine::Object& o = Make(name, {10, 0, 0}, Body::Kinematic);
    if (activator) o.AddComponent<TriggerEventActivator>();
    return o;
  }
  void Put(engine::Object& o, Vec3 at) {
    o.GetTransform().SetPosition(at);
    // The frame lets physics notice the new position and deliver the enter or exit call.
    t.Frame();
  }
  TriggerEvents* events = nullptr;
  std::vector<std::string> seen;
};

TEST_F(TriggerEventsTest, OnlyTheFirstActivatorInAndTheLastOneOutRaise) {
  engine::Object& a = Probe("A", true);
  engine::Object& b = Probe("B", true);
  engine::Object& stranger = Probe("Stranger", false);
  Put(a, Vec3(0));
  Put(b, Vec3(0.5f));
  // The count goes 1, then 2, and the unmarked stranger leaves it at 2.
  Put(stranger, Vec3(0));
  EXPECT_EQ(seen, std::vector<std::string>{"enter"});
  EXPECT_EQ(events->numberOfTriggerActivatorsIntersecting, 2);
  // Drops the count from 2 to 1, so no exit is raised until B leaves too.
  Put(a, {10, 0, 0});
  EXPECT_EQ(seen, std::vector<std::string>{"enter"});
  Put(b, {10, 0, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(TriggerEventsTest, EachColliderOfAnActivatorCounts) {
  engine::Object& a = Probe("A", true);
  a.AddChild("Arm").AddComponent<engine::BoxCollider>().center = {0.3f, 0, 0};
  Put(a, Vec3(0));
  EXPECT_EQ(events->numberOfTriggerActivatorsIntersecting, 1);  // the arm is not the marked object
  // A second collider on the marked object itself adds one, although A never moved.
  a.AddComponent<engine::SphereCollider>();
  t.Frame();
  EXPECT_EQ(events->numberOfTriggerActivatorsIntersecting, 2);
}

TEST_F(TriggerEventsTest, TurnsItsTreeIntoFrozenTriggers) {
  engine::Object& zone = events->GetObject();
  EXPECT_TRUE(zone.GetComponent<engine::Collider>()->isTrigger);
  EXPECT_EQ(zone.GetComponent<engine::Rigidbody>()->constraints, engine::kFreezeAll);
}

}  // namespace
}  // namespace vorn
