/*
 * Checks that props whose animator starts on a base controller end up on one of their variants,
 * and that bad setups are only logged. Base and Variant build controllers whose clips hold the
 * child "Top" at a known height, and Prop assembles the object around them. The height of "Top"
 * after a frame therefore tells which clip really plays, apart from which controller is set.
 */
#include "world/RandomAnimatorController.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::AnimatorController;

// The state refers to its clip by the name "Sway", which is what lets a variant put another clip
// in its place. The single key holds "Top" at y = 1, a height that none of the variants in the
// tests uses.
std::shared_ptr<AnimatorController> Base() {
  auto c = std::make_shared<AnimatorController>();
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Sway";
  clip->length = 1;
  clip->curves.push_back({"Top", {{0, engine::Vec3(0, 1, 0)}}, {}});
  c->clips = {clip};
  engine::AnimatorLayer layer;
  layer.name = "Base";
  engine::AnimatorState sway;
  sway.name = "Sway";
  sway.clip = "Sway";
  layer.states.push_back(sway);
  c->layers = {layer};
  return c;
}

// Has no layers of its own, so it depends on the base for its states. Its clip must carry the same
// name as the base's clip to replace it.
std::shared_ptr<AnimatorController> Variant(const std::shared_ptr<AnimatorController>& base,
                                            float height) {
  auto v = std::make_shared<AnimatorController>();
  v->baseController = base;
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Sway";
  clip->length = 1;
  clip->curves.push_back({"Top", {{0, engine::Vec3(0, height, 0)}}, {}});
  v->clips = {clip};
  return v;
}

// The variants are filled in before the object joins the scene, because Awake reads the list and
// runs only once.
engine::Object& Prop(engine::testing::TestRuntime& t,
                     std::vector<std::shared_ptr<AnimatorController>> variants,
                     const std::shared_ptr<AnimatorController>& base) {
  auto root = engine::Object::Create("Palm");
  root->AddChild("Top");
  root->AddComponent<engine::Animator>().SetController(base);
  root->AddComponent<RandomAnimatorController>().controllerVariants = std::move(variants);
  return t->AddToScene(std::move(root));
}

TEST(RandomAnimatorController, GivesTheAnimatorEachVariantOverManyProps) {
  engine::testing::TestRuntime t;
  auto base = Base();
  const std::vector<std::shared_ptr<AnimatorController>> variants = {
      Variant(base, 2), Variant(base, 3), Variant(base, 4)};
  bool seen[3] = {};
  for (int round = 0; round < 40; ++round) {
    engine::Object& prop = Prop(t, variants, base);
    t.Frame();
    const auto& now = prop.GetComponent<engine::Animator>()->Controller();
    int index = -1;
    // Compares pointers, so the animator must hold the very variant from the list; index stays -1
    // if it still has the base.
    for (int i = 0; i < 3; ++i) {
      if (now == variants[static_cast<size_t>(i)]) index = i;
    }
    ASSERT_GE(index, 0) << "the animator kept a controller that is not a variant";
    seen[index] = true;
    // The variant's clip plays on the base's states.
    EXPECT_NEAR(prop.Child(0).GetTransform().LocalPosition().y, 2.0f + index, 1e-4f);
  }
  // With an even pick, 40 rounds miss one of the three variants with a chance of about 3 *
  // (2/3)^40, less than one in a million.
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(RandomAnimatorController, EmptyListOrNoAnimatorIsReportedAndLeavesThingsAlone) {
  engine::testing::TestRuntime t;
  engine::Log::Clear();
  auto base = Base();
  engine::Object& prop = Prop(t, {}, base);
  t.Frame();
  EXPECT_EQ(prop.GetComponent<engine::Animator>()->Controller(), base);
  EXPECT_TRUE(engine::Log::Contains("no controller variants"));

  auto bare = engine::Object::Create("Bare");
  // The list is valid here, so the missing Animator is the one thing left to report.
  bare->AddComponent<RandomAnimatorController>().controllerVariants = {Variant(base, 2)};
  t->AddToScene(std::move(bare));
  t.Frame();
  EXPECT_TRUE(engine::Log::Contains("no Animator"));
  engine::Log::Clear();
}

}  // namespace
}  // namespace vorn
