// The interact button follows the interactable triggers the character is in;
// clicks go through the UI module's pointer dispatch.

#include "ui/InteractButtonUI.h"

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "ui/HudTestWorld.h"
#include "world/InteractableTrigger.h"
#include "world/LightToggle.h"

namespace vorn {
namespace {

using testing::HudTestWorld;

// An interactable trigger linked to a light toggle on its own lamp.
struct Lamp {
  // The toggle shares the lamp's object but the trigger gets one of its own, so a test can destroy
  // the trigger and still read the light. Both members are plain pointers, so the world must
  // outlive the lamp.
  Lamp(HudTestWorld& w, const std::string& name) {
    engine::Object& lamp = w.t->CreateObject(name);
    light = &lamp.AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    engine::Object& volume = w.t->CreateObject(name + " volume");
    trigger = &volume.AddComponent<InteractableTrigger>();
    trigger->interactables.emplace_back(&lamp.AddComponent<LightToggle>());
  }
  bool On() const { return light->Enabled(); }
  engine::Light* light;
  InteractableTrigger* trigger;
};

TEST(InteractButtonUI, ShownExactlyWhileATriggerIsEnteredAndAClickActsOnThoseStillIn) {
  HudTestWorld w;
  w.ShowScreen();
  Lamp a(w, "A"), b(w, "B");
  engine::Object& button = *w.interact->interactButtonUI;
  EXPECT_FALSE(button.ActiveSelf());

  PlayerCharacter& c = *w.character;
  // The events are raised by hand, so nothing has to overlap the volumes. The held list goes {A},
  // {A, B}, then {B}, which is not empty, so the button stays up.
  c.onInteractableTriggerEntered.Invoke(a.trigger);
  c.onInteractableTriggerEntered.Invoke(b.trigger);
  c.onInteractableTriggerExited.Invoke(a.trigger);
  EXPECT_TRUE(button.ActiveSelf());

  // Both lamps must start lit, or a dark B after the click would prove nothing.
  ASSERT_TRUE(a.On() && b.On());
  w.Click(button);
  EXPECT_TRUE(a.On());
  EXPECT_FALSE(b.On());

  c.onInteractableTriggerExited.Invoke(b.trigger);
  EXPECT_FALSE(button.ActiveSelf());
  EXPECT_TRUE(w.interact->currentInteractableTriggers.empty());
}

TEST(InteractButtonUI, TheSameTriggerEnteredTwiceIsHeldAndActivatedOnce) {
  HudTestWorld w;
  w.ShowScreen();
  Lamp a(w, "A");
  w.character->onInteractableTriggerEntered.Invoke(a.trigger);
  w.character->onInteractableTriggerEntered.Invoke(a.trigger);
  // A second entry for the same trigger would toggle the lamp off and on again in one click.
  ASSERT_EQ(w.interact->currentInteractableTriggers.size(), 1u);
  w.Click(*w.interact->interactButtonUI);
  EXPECT_FALSE(a.On());  // toggled once: off
  w.character->onInteractableTriggerExited.Invoke(a.trigger);
  EXPECT_FALSE(w.interact->interactButtonUI->ActiveSelf());
}

TEST(InteractButtonUI, ATriggerRemovedWhileEnteredDoesNotKeepTheButtonUp) {
  HudTestWorld w;
  w.ShowScreen();
  Lamp a(w, "A"), b(w, "B");
  w.character->onInteractableTriggerEntered.Invoke(a.trigger);
  w.character->onInteractableTriggerEntered.Invoke(b.trigger);
  // Only the trigger's object goes. No exit is raised for A, so its entry stays in the list as an
  // empty reference.
  w.t->Destroy(a.trigger->GetObject());
  w.t.Frame();
  w.Click(*w.interact->interactButtonUI);  // skips the removed one
  EXPECT_FALSE(b.On());
  // B's exit also erases A's dead entry, which empties the list; left in, it would keep the button
  // up.
  w.character->onInteractableTriggerExited.Invoke(b.trigger);
  EXPECT_FALSE(w.interact->interactButtonUI->ActiveSelf());
}

}  // namespace
}  // namespace vorn
