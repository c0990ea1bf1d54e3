/*
 * Checks that SceneLighting borrows the shared RenderSettings and gives them back, and that it
 * repairs unusable fog distances. The first two tests drive it through enabling, disabling and
 * destruction, with and without the module; the last loads it from JSON text, so that validation
 * runs as it does for authored content.
 */
#include "engine/render/SceneLighting.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

TEST(SceneLighting, EnablingAppliesItsValuesAndDisablingPutsBackTheReplacedOnes) {
  testing::TestRuntime t;
  RenderSettings& settings = t->AddModule<RenderSettings>();
  const RenderSettings defaults;
  Object& o = t->CreateObject("Lighting");
  // Values are copied once, on enabling, so the object stays inactive until its fields are set.
  o.SetActive(false);
  auto& lighting = o.AddComponent<SceneLighting>();
  lighting.ambientColor = {0.5f, 0.55f, 0.6f, 1};
  lighting.fog = true;
  lighting.fogColor = {0.7f, 0.8f, 0.9f, 1};
  lighting.fogStartDistance = 30;
  lighting.fogEndDistance = 90;
  EXPECT_EQ(settings.ambientColor, defaults.ambientColor) << "nothing applied while inactive";

  o.SetActive(true);
  EXPECT_EQ(settings.ambientColor, lighting.ambientColor);
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(settings.fogColor, lighting.fogColor);
  EXPECT_EQ(settings.fogStartDistance, 30);
  EXPECT_EQ(settings.fogEndDistance, 90);

  lighting.SetEnabled(false);
  EXPECT_EQ(settings.ambientColor, defaults.ambientColor);
  EXPECT_EQ(settings.fog, defaults.fog);
  EXPECT_EQ(settings.fogColor, defaults.fogColor);
  EXPECT_EQ(settings.fogStartDistance, defaults.fogStartDistance);
  EXPECT_EQ(settings.fogEndDistance, defaults.fogEndDistance);

  // Destroyed with its scene: the next scene starts from the defaults too.
  lighting.SetEnabled(true);
  // The frame after Destroy lets the removal finish before the settings are read.
  t->Destroy(o);
  t.Frame();
  EXPECT_EQ(settings.ambientColor, defaults.ambientColor);
  EXPECT_FALSE(settings.fog);
}

TEST(SceneLighting, WithoutTheModuleEnablingAndDisablingDoNothing) {
  testing::TestRuntime t;
  Object& o = t->CreateObject("Lighting");
  auto& lighting = o.AddComponent<SceneLighting>();
  // The component was enabled while no module existed, so there is nothing to restore here.
  lighting.SetEnabled(false);
  lighting.SetEnabled(true);
  // A module added later is not touched by the earlier disable.
  RenderSettings& settings = t->AddModule<RenderSettings>();
  // Differs from the false that an empty Replaced holds, so a mistaken restore would show.
  settings.fog = true;
  lighting.SetEnabled(false);
  EXPECT_TRUE(settings.fog);
  EXPECT_TRUE(Log::Errors().empty());
}

TEST(SceneLighting, AuthoredFogDistancesThatCannotFadeAreReportedAndMovedApart) {
  TypeRegistry reg;
  RegisterRenderTypes(reg);
  Resources resources;
  ContentLoader loader(reg, resources, "content");
  struct Case {
    const char* fields;
    float start, end;
    int errors;
  };
  // An end equal to its start of 40 moves to 41. In the last case the start is raised to 0 first,
  // then the end of -1 becomes 0 + 1; the loader's count still rises by just one.
  const Case cases[] = {
      {R"({"fog": true, "fogStartDistance": 25, "fogEndDistance": 80})", 25, 80, 0},
      {R"({"fogStartDistance": 40, "fogEndDistance": 40})", 40, 41, 1},
      {R"({"fogStartDistance": -5, "fogEndDistance": -1})", 0, 1, 1},
  };
  for (const Case& c : cases) {
    // The loader is shared by all cases and its count keeps growing, so each case compares the
    // difference.
    const int before = loader.ErrorCount();
    auto root = loader.TemplateFromText(
        "scenes/lit.json",
        std::string(R"({"name": "Lit", "components": [{"type": "SceneLighting", "fields": )") +
            c.fields + "}]}");
    ASSERT_TRUE(root) << c.fields;
    const auto* lighting = root->GetComponent<SceneLighting>();
    EXPECT_EQ(lighting->fogStartDistance, c.start) << c.fields;
    EXPECT_EQ(lighting->fogEndDistance, c.end) << c.fields;
    EXPECT_EQ(loader.ErrorCount() - before, c.errors) << c.fields;
  }
}

}  // namespace
}  // namespace engine
