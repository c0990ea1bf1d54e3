/*
 * Covers the trigger's pass over its list and the light switch, calling Activate and Interact
 * directly, so no button or player is needed. Counter objects write their names to a shared log,
 * which shows both who acted and in what order.
 */
#include "world/InteractableTrigger.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestRuntime.h"
#include "world/LightToggle.h"

namespace vorn {
namespace {

class Counter : public Interactable {
  ENGINE_COMPONENT(Counter)
 public:
  void Interact() override { log->push_back(GetObject().Name()); }
  // Set by the make helper before anything calls Interact, which writes through it.
  std::vector<std::string>* log = nullptr;
};

TEST(InteractableTrigger, ActivatesItsLiveInteractablesInListOrderSkippingRemovedOnes) {
  engine::testing::TestRuntime t;
  std::vector<std::string> log;
  auto make = [&](const char* name) {
    auto& c = t->CreateObject(name).AddComponent<Counter>();
    c.log = &log;
    return &c;
  };
  // Created in a different order from the list below, so acting in creation order would fail the
  // test.
  Counter* second = make("second");
  Counter* gone = make("gone");
  Counter* first = make("first");
  engine::Object& volume = t->CreateObject("Volume");
  volume.AddComponent<engine::BoxCollider>();
  volume.AddComponent<engine::BoxCollider>();
  auto& trigger = volume.AddComponent<InteractableTrigger>();
  // One entry is destroyed next and one is null from the start; both must be skipped.
  trigger.interactables = {first, gone, second, nullptr};
  t->Destroy(gone->GetObject());
  t.Frame();
  trigger.Activate();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  // Two colliders, so converting only the first would be noticed.
  for (engine::Collider* c : volume.GetComponents<engine::Collider>())
    EXPECT_TRUE(c->isTrigger);
}

TEST(LightToggle, InteractingTwiceRestoresTheLight) {
  engine::testing::TestRuntime t;
  engine::Object& lamp = t->CreateObject("Lamp");
  auto& light = lamp.AddComponent<engine::Light>();
  // Added after the light because Awake looks for it, and no frame runs before the first Interact.
  auto& toggle = lamp.AddComponent<LightToggle>();
  toggle.Interact();
  EXPECT_FALSE(light.Enabled());
  toggle.Interact();
  EXPECT_TRUE(light.Enabled());
}

}  // namespace
}  // namespace vorn
