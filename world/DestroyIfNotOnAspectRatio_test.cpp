/*
 * Runs a table of ratio lists and tolerances against one portrait screen, with a new runtime for
 * each case, and checks whether the object survives.
 */
#include "world/DestroyIfNotOnAspectRatio.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

TEST(DestroyIfNotOnAspectRatio, KeepsOnlyMatchingScreens) {
  struct Case {
    std::vector<engine::Vec2> ratios;
    float tolerance;
    bool kept;
  };
  // The screen is 1080 / 1920 = 0.5625, equal to 9 / 16; 3 / 4 is 0.75, which is 0.1875 away and
  // far outside 0.01.
  const Case cases[] = {
      {{{9, 16}}, 0.01f, true}, {{{3, 4}}, 0.01f, false}, {{{3, 4}, {9, 16}}, 0.01f, true},
      {{}, 1.0f, false},        {{{9, 16}}, 0.0f, false},  // the match must be strictly within
                                                           // tolerance
  };
  for (const Case& c : cases) {
    engine::testing::TestRuntime t;
    // Must come before AddToScene, since Awake reads the size just once.
    t->GetInput().SetScreenSize(1080, 1920);
    auto root = engine::Object::Create("Framed");
    auto& d = root->AddComponent<DestroyIfNotOnAspectRatio>();
    d.aspectRatios = c.ratios;
    d.tolerance = c.tolerance;
    // A Ref turns false when its object is destroyed, where a plain reference would dangle.
    engine::Ref<engine::Object> o(&t->AddToScene(std::move(root)));
    t.Frame();
    EXPECT_EQ(static_cast<bool>(o), c.kept) << c.ratios.size() << " " << c.tolerance;
  }
}

}  // namespace
}  // namespace vorn
