/*
 * Follows one authored particle system from JSON text to a running object. It checks the loaded
 * fields and the corrections made by OnValidate, then instantiates the template, runs a frame and
 * calls Emit through the registry.
 */
#include "engine/particles/ParticleTypes.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

TEST(ParticleTypes, AuthoredSystemLoadsAndEmitsItsBurst) {
  TypeRegistry reg;
  RegisterParticleTypes(reg);
  EXPECT_EQ(reg.Verify(), 0);

  Resources resources;
  ContentLoader loader(reg, resources, "content");
  // The angle of 120 and the burst count of -3 are out of range on purpose, to show that loading
  // validates. Leaving out startSpeed's max and the bursts' cycles tests the defaults.
  auto root = loader.TemplateFromText("templates/sparks.json", R"({"name": "Sparks",
      "components": [{"type": "ParticleSystem", "fields": {
        "looping": false, "duration": 0.5, "rateOverTime": 0,
        "startLifetime": {"min": 1, "max": 2}, "startSpeed": {"min": 0},
        "startColor": "#ff8000", "simulationSpace": "Local",
        "shape": "Box", "boxSize": [2, 1, 3], "angle": 120,
        "bursts": [{"time": 0, "count": 4}, {"time": 0.2, "count": -3}],
        "sizeOverLifetime": [[0, 1], [1, 0]],
        "fadeColorOverLifetime": true, "endColor": [0, 0, 1, 0]}}]})");
  ASSERT_TRUE(root);
  EXPECT_EQ(loader.ErrorCount(), 0);
  auto* ps = root->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->looping);
  EXPECT_EQ(ps->startLifetime.min, 1);
  EXPECT_EQ(ps->startLifetime.max, 2);
  EXPECT_EQ(ps->startSpeed.max, ParticleSystem{}.startSpeed.max) << "unset keys keep defaults";
  // Hex 80 is 128, hence 128 / 255 for green.
  EXPECT_EQ(ps->startColor, (Color{1, 128 / 255.0f, 0, 1}));
  EXPECT_EQ(ps->simulationSpace, ParticleSystem::SimulationSpace::Local);
  EXPECT_EQ(ps->shape, ParticleSystem::Shape::Box);
  EXPECT_EQ(ps->boxSize, Vec3(2, 1, 3));
  EXPECT_EQ(ps->angle, 90) << "OnValidate ran after the load";
  ASSERT_EQ(ps->bursts.size(), 2u);
  EXPECT_EQ(ps->bursts[1].count, 0);
  EXPECT_EQ(ps->bursts[1].cycles, ParticleSystem::Burst{}.cycles);
  EXPECT_EQ(ps->sizeOverLifetime.Keys().size(), 2u);
  // Halfway between the keys (0, 1) and (1, 0).
  EXPECT_NEAR(ps->sizeOverLifetime.Evaluate(0.5f), 0.5f, 1e-4f);
  EXPECT_EQ(ps->endColor, (Color{0, 0, 1, 0}));

  testing::TestRuntime t(0.1f);
  Object& sparks = t->Instantiate(*root);
  auto* copy = sparks.GetComponent<ParticleSystem>();
  t.Frame();
  // The first frame covers 0 to 0.1 s, so only the burst at time 0 is due; the other had its count
  // raised to 0.
  EXPECT_EQ(copy->ParticleCount(), 4) << "plays on awake and fires the authored burst";
  FoundMethod emit = reg.FindMethod(*reg.Find<ParticleSystem>(), "Emit");
  ASSERT_NE(emit.method, nullptr);
  emit.Call(copy, ListenerArgument(3));
  // Emit acts at once, without another frame: 4 + 3.
  EXPECT_EQ(copy->ParticleCount(), 7);
}

}  // namespace
}  // namespace engine
