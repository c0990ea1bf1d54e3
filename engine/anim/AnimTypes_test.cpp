/*
 * Loads a clip, a behaviour and a controller from JSON text through the registered types, then a
 * template whose Animator uses them, and runs it for two frames. Each asset is added to Resources
 * before the text that names its path is loaded. After that, one trigger is followed from a
 * reflected method call through the any-state transition to the behaviour's callback and the arm's
 * position.
 */
#include "engine/anim/AnimTypes.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

// A game-side behaviour, registered as an asset the way game code would.
class EnterCounter : public StateBehaviour {
 public:
  int entered = 0;
  // The same name as in reg.Asset and in the JSON "type".
  std::string_view AssetTypeName() const override { return "EnterCounter"; }
  void OnStateEnter(Animator&, const AnimatorStateInfo&) override { ++entered; }
};

TEST(AnimTypes, AuthoredControllerDrivesAnAnimatorWithBehaviours) {
  TypeRegistry reg;
  RegisterAnimTypes(reg);
  reg.Asset<EnterCounter>("EnterCounter");
  EXPECT_EQ(reg.Verify(), 0);

  Resources resources;
  ContentLoader loader(reg, resources, "content");
  // The keys are out of order and the length is 0, so OnValidate has work to do on both. The two
  // keys hold the same value, which makes the final pose independent of the exact clip time.
  auto clip = std::dynamic_pointer_cast<AnimationClip>(
      loader.AssetFromText("anim/wave.json", R"({"type": "AnimationClip", "fields": {
        "name": "Wave", "loop": false, "length": 0,
        "curves": [{"path": "Arm", "position": [{"time": 0.5, "value": [0, 1, 0]},
                                                {"time": 0, "value": [0, 1, 0]}]}]}})"));
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->loop);
  EXPECT_EQ(clip->length, 0.5f) << "OnValidate fixed a length that did not cover the keys";
  EXPECT_EQ(clip->curves[0].position[0].time, 0) << "OnValidate sorted the keys";
  resources.AddAsset("anim/wave.json", clip);
  auto counter = std::dynamic_pointer_cast<EnterCounter>(
      loader.AssetFromText("anim/count.json", R"({"type": "EnterCounter"})"));
  ASSERT_TRUE(counter);
  resources.AddAsset("anim/count.json", counter);

  // "Speed" leaves out its type to cover the default. "Idle" has no clip, so nothing drives the
  // arm before the trigger, and duration 0 makes the change to "Waving" a cut within one step.
  auto controller = std::dynamic_pointer_cast<AnimatorController>(
      loader.AssetFromText("anim/arm.json", R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Wave", "type": "Trigger"},
                       {"name": "Speed", "defaultFloat": 2}],
        "clips": ["anim/wave.json"],
        "layers": [{"name": "Base", "states": [
            {"name": "Idle"},
            {"name": "Waving", "clip": "Wave", "speed": 2, "behaviours": ["anim/count.json"]}],
          "anyStateTransitions": [{"destination": "Waving", "duration": 0,
                                   "conditions": [{"parameter": "Wave", "mode": "If"}]}]}]}})"));
  ASSERT_TRUE(controller);
  ASSERT_EQ(controller->layers.size(), 1u);
  const AnimatorLayer& layer = controller->layers[0];
  EXPECT_EQ(layer.states[1].speed, 2);
  EXPECT_EQ(layer.anyStateTransitions[0].conditions[0].mode, AnimatorCondition::Mode::If);
  EXPECT_EQ(controller->parameters[1].type, AnimatorParameterType::Float);
  // Comparing pointers shows that the controller shares the loaded clip instead of holding a copy.
  EXPECT_EQ(controller->FindClip("Wave"), clip.get());
  resources.AddAsset("anim/arm.json", controller);

  auto root = loader.TemplateFromText("templates/waver.json", R"({"name": "Waver",
      "components": [{"type": "Animator", "fields": {"controller": "anim/arm.json", "speed": 0.5}}],
      "children": [{"name": "Arm"}]})");
  ASSERT_TRUE(root);
  EXPECT_EQ(loader.ErrorCount(), 0);

  testing::TestRuntime t;
  Object& waver = t->Instantiate(*root);
  auto* animator = waver.GetComponent<Animator>();
  EXPECT_EQ(animator->Controller(), controller);
  EXPECT_EQ(animator->speed, 0.5f);
  EXPECT_EQ(animator->LayerCount(), 1) << "the authored controller was taken up";
  EXPECT_EQ(animator->GetFloat("Speed"), 2);
  // The first step enters the default state; the trigger is not set, so the layer stays there.
  t.Frame();
  EXPECT_EQ(animator->CurrentStateInfo(0).name, "Idle");

  // The trigger through the method authored listeners call.
  FoundMethod setTrigger = reg.FindMethod(*reg.Find<Animator>(), "SetTrigger");
  ASSERT_NE(setTrigger.method, nullptr);
  // This only sets the trigger; the state changes in the next frame's step.
  setTrigger.Call(animator, ListenerArgument(std::string("Wave")));
  t.Frame();
  EXPECT_EQ(animator->CurrentStateInfo(0).name, "Waving");
  EXPECT_EQ(counter->entered, 1);
  // The pose is applied after the state change in the same step, so the arm has moved already in
  // this frame.
  EXPECT_EQ(waver.Child(0).GetTransform().LocalPosition(), Vec3(0, 1, 0));
}

}  // namespace
}  // namespace engine
