// Hand-in points as content authors them: a subclass carries the base's
// price (a record that inherits its fields) and the methods its volumes call.

#include "economy/EconomyTypes.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy/GameStateHandInTrigger.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

// Builds two goals that differ only in price, from authored text through to live components, then
// starts a hand-in on both through the method table.
TEST(EconomyTypes, AnAuthoredGoalTakesItsPriceAndAFreeOneRefusesToSetUp) {
  engine::TypeRegistry reg;
  RegisterEconomyTypes(reg);
  engine::Resources resources;
  engine::ContentLoader loader(reg, resources, "content");
  // The price text is spliced into the template unquoted, so it has to be a valid JSON object by
  // itself.
  auto goal = [&](const char* name, const char* price) {
    return loader.TemplateFromText(
        std::string("templates/") + name + ".json",
        std::string(R"({"name": ")") + name +
            R"(", "components": [{"type": "GameStateHandInTrigger", "fields": {
                "resourceRequirements": )" +
            price + "}}]}");
  };
  auto priced = goal("Priced", R"({"Money": 3, "Wood": 2})");
  auto free = goal("Free", "{}");
  ASSERT_TRUE(priced && free);
  // An empty price still loads without a content error; the refusal is expected only once the
  // point is instantiated.
  EXPECT_EQ(loader.ErrorCount(), 0);

  engine::testing::TestRuntime t;
  // Emptied here so that the message checked below can only come from the two instantiations.
  engine::Log::Clear();
  auto& paid = *t->Instantiate(*priced).GetComponent<GameStateHandInTrigger>();
  auto& gratis = *t->Instantiate(*free).GetComponent<GameStateHandInTrigger>();
  EXPECT_EQ(paid.resourceRequirements.Money, 3);
  EXPECT_EQ(paid.resourceRequirements.Wood, 2);
  // Rock is left out of the authored price and stays at 0.
  EXPECT_EQ(paid.resourceRequirements.Rock, 0);
  EXPECT_TRUE(engine::Log::Contains(
      "Resource requirements may not be free. Did you forget to set it in the inspector?"));

  // What a trigger relay's authored listener calls, found through the base.
  const engine::FoundMethod start =
      reg.FindMethod(*reg.Find<GameStateHandInTrigger>(), "StartHandingIn");
  ASSERT_NE(start.method, nullptr);
  int entered = 0;
  paid.onHandInEnter.innerEvent.AddListener([&] { ++entered; });
  gratis.onHandInEnter.innerEvent.AddListener([&] { ++entered; });
  start.Call(&paid, {});
  start.Call(&gratis, {});
  // Both points feed the same counter, so 1 means that just one of the two calls took effect.
  EXPECT_EQ(entered, 1) << "a point that refused to set up takes nothing";
}

}  // namespace
}  // namespace vorn
