// The world's helpers as content authors them: enums by name, references by
// path, and what the loaded copies then do.

#include "world/WorldTypes.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/testing/Near.h"
#include "engine/testing/TestRuntime.h"
#include "world/Rotator.h"
#include "world/Translator.h"

namespace vorn {
namespace {

using engine::Vec3;
using engine::testing::VecNear;

TEST(WorldTypes, AnAuthoredFerryLoadsAndItsDeckSwingsWhileItsWheelTurns) {
  engine::TypeRegistry reg;
  RegisterWorldTypes(reg);

  engine::Resources resources;
  engine::ContentLoader loader(reg, resources, "content");
  auto root = loader.TemplateFromText("templates/ferry.json", R"({"name": "Ferry",
      "components": [
        {"type": "Translator", "fields": {
          "translationType": "PingPong", "translationParamType": "Speed",
          "transformToTranslate": "Deck", "startPosition": "From", "endPosition": "To",
          "minimumMovementSpeed": 2, "maximumMovementSpeed": 2}},
        {"type": "Rotator", "fields": {
          "transformToRotate": "Wheel", "rotationAxisTransform": "Axle", "rotationSpeed": 90}}],
      "children": [{"name": "Deck"}, {"name": "From"},
                   {"name": "To", "transform": {"position": [10, 0, 0]}},
                   {"name": "Wheel"}, {"name": "Axle"}]})");
  ASSERT_TRUE(root);
  EXPECT_EQ(loader.ErrorCount(), 0);

  engine::testing::TestRuntime t(0.25f);
  engine::Object& ferry = t->Instantiate(*root);
  const engine::Transform& deck = ferry.Child(0).GetTransform();
  const engine::Transform& wheel = ferry.Child(3).GetTransform();
  t.Frames(4);  // 1 s at 2 units a second; a quarter turn
  EXPECT_TRUE(VecNear(deck.Position(), Vec3(2, 0, 0), 1e-3f));
  EXPECT_TRUE(VecNear(wheel.Forward(), Vec3(0, -1, 0), 1e-3f)) << "turned about the axle's right";
  t.Frames(20);  // 5 s out and 1 s back
  EXPECT_TRUE(VecNear(deck.Position(), Vec3(8, 0, 0), 1e-3f));
}

}  // namespace
}  // namespace vorn
