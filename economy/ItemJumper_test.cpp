/*
 * Steps jumpers through coarse quarter-second frames so that progress can be worked out by hand,
 * and checks pose, callback count and enabled state after chosen frames. The cases cover the
 * normal flight, both kinds of target, a target destroyed on the way, the default scale and
 * unusable flight times.
 */
#include "economy/ItemJumper.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Near.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Vec3;
using engine::testing::VecNear;

// With a dissolve time of 1 each frame adds 0.25 to the progress. The settings are packaged before
// any jumper exists, since the flight time is looked up through them.
struct JumperWorld {
  explicit JumperWorld(float dissolveTime) : t(0.25f) {
    settings->chunkDissolveTime = dissolveTime;
    PackageSettings(t.rt(), settings);
    item = &t->CreateObject("Item");
  }
  engine::testing::TestRuntime t;
  std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
  engine::Object* item = nullptr;
};

TEST(ItemJumper, FollowsTheFrameTableAndLandsInTheFifthFrame) {
  JumperWorld w(1.0f);
  std::vector<float> offsets;
  int arrivals = 0;
  ItemJumper& j = ItemJumper::Create(
      *w.item, Vec3(10, 0, 0), [&](ItemJumper&) { ++arrivals; }, Vec3(2),
      [&](float t) {
        offsets.push_back(t);
        return Vec3(0, t, 0);
      });
  // Start sets 0.1 and each frame adds 0.25 before evaluating: 0.35, 0.6, 0.85, 1.1.
  const float expected[] = {0.35f, 0.6f, 0.85f, 1.1f};
  for (float t : expected) {
    w.t.Frame();
    ASSERT_FALSE(offsets.empty());
    EXPECT_NEAR(offsets.back(), t, 1e-5f);
    // At 1.1 x is held at 10 while y shows the raw 1.1, so clamped travel and unclamped offset are
    // both checked.
    EXPECT_TRUE(VecNear(w.item->GetTransform().Position(), Vec3(10 * std::min(t, 1.0f), t, 0)));
    EXPECT_EQ(arrivals, 0);
  }
  w.t.Frame();
  EXPECT_TRUE(VecNear(w.item->GetTransform().Position(), Vec3(10, 0, 0)));
  EXPECT_TRUE(VecNear(w.item->GetTransform().LocalScale(), Vec3(2)));
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(j.Enabled());
  // Five frames but four offsets: the landing frame returns before asking for one.
  EXPECT_EQ(offsets.size(), 4u);
  w.t.Frames(3);
  EXPECT_EQ(arrivals, 1);
}

TEST(ItemJumper, FixedTargetIsNotFollowedButObjectTargetIs) {
  JumperWorld w(1.0f);
  engine::Object& fixedMarker = w.t->CreateObject("Fixed");
  fixedMarker.GetTransform().SetPosition(Vec3(0, 0, 4));
  engine::Object& follower = w.t->CreateObject("Follower");
  engine::Object& moving = w.t->CreateObject("Moving");
  moving.GetTransform().SetPosition(Vec3(4, 0, 0));

  // Passes a position value, so moving the marker later cannot reach this jumper.
  ItemJumper::Create(*w.item, fixedMarker.GetTransform().Position());
  ItemJumper::Create(follower, moving);
  w.t.Frame();
  fixedMarker.GetTransform().SetPosition(Vec3(0, 0, 100));
  moving.GetTransform().SetPosition(Vec3(8, 0, 0));
  w.t.Frames(3);
  // Moved after the last flying frame, so only the fresh read on landing can bring the follower to
  // 20 instead of 8.
  moving.GetTransform().SetPosition(Vec3(20, 0, 0));
  w.t.Frame();
  EXPECT_TRUE(VecNear(w.item->GetTransform().Position(), Vec3(0, 0, 4)));
  EXPECT_TRUE(VecNear(follower.GetTransform().Position(), Vec3(20, 0, 0)));
}

TEST(ItemJumper, DestroyedTargetLeavesTheItemOnItsLastKnownPosition) {
  JumperWorld w(1.0f);
  engine::Object& target = w.t->CreateObject("Target");
  target.GetTransform().SetPosition(Vec3(6, 0, 0));
  int arrivals = 0;
  ItemJumper::Create(*w.item, target, [&](ItemJumper&) { ++arrivals; });
  w.t.Frame();
  // One frame before and four after make the five a flight needs, so the item still lands, at the
  // remembered x of 6.
  w.t->Destroy(target);
  w.t.Frames(4);
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(VecNear(w.item->GetTransform().Position(), Vec3(6, 0, 0)));
}

TEST(ItemJumper, DefaultScaleEndsAtOneWhateverTheStart) {
  JumperWorld w(1.0f);
  w.item->GetTransform().SetLocalScale(Vec3(3, 0.5f, 7));
  ItemJumper::Create(*w.item, Vec3(0));
  w.t.Frame();
  // At 0.35 the x scale is 3 + 0.35 * (1 - 3) = 2.3.
  EXPECT_TRUE(VecNear(w.item->GetTransform().LocalScale(),
                      engine::math::Lerp(Vec3(3, 0.5f, 7), Vec3(1), 0.35f)));
  w.t.Frames(3);  // t = 1.1 is clamped by the default scale function
  EXPECT_TRUE(VecNear(w.item->GetTransform().LocalScale(), Vec3(1)));
  w.t.Frame();
  EXPECT_TRUE(VecNear(w.item->GetTransform().LocalScale(), Vec3(1)));
}

// The offset function must stay uncalled, which shows that landing happens before any progress is
// computed.
TEST(ItemJumper, ZeroOrBrokenFlightTimeArrivesOnTheFirstFrame) {
  for (float dissolve : {0.0f, -1.0f, std::nanf("")}) {
    JumperWorld w(dissolve);
    int arrivals = 0;
    bool offsetAsked = false;
    ItemJumper::Create(
        *w.item, Vec3(1, 2, 3), [&](ItemJumper&) { ++arrivals; }, Vec3(1),
        [&](float) {
          offsetAsked = true;
          return Vec3(0);
        });
    w.t.Frame();
    EXPECT_EQ(arrivals, 1) << dissolve;
    EXPECT_FALSE(offsetAsked);
    EXPECT_TRUE(VecNear(w.item->GetTransform().Position(), Vec3(1, 2, 3)));
  }
}

}  // namespace
}  // namespace vorn
