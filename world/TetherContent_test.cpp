// The shipped tether props: the area post on the bridge and the tuggable crate
// load without problems and behave as authored.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/testing/SourceTree.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "testing/ShippedContent.h"
#include "world/TetherTestScene.h"
#include "world/TriggerRelay.h"
#include "world/Tuggable.h"
#include "world/WorldTypes.h"

namespace vorn {
namespace {

using engine::Vec3;

// Places the real props from the content folder into the tether test scene, which brings the
// runtime, the player and the socket.
class TetherContentTest : public ::testing::Test, protected testing::TetherTestScene {
 protected:
  TetherContentTest() {
    auto reg = testing::ShippedTypes();
    // The log is cleared before the provider is set, so the tests' checks for an empty error list
    // cover loading and placing the props.
    engine::Log::Clear();
    t->GetResources().SetProvider(std::make_shared<engine::ContentProvider>(
        reg, engine::testing::ContentRoot(), t->GetResources()));
  }

  // Loads the prop as a template and moves a fresh instance of it, so the template itself keeps
  // its authored position.
  engine::Object& Place(const char* path, Vec3 position) {
    engine::Object* original = t->GetResources().LoadTemplate(path);
    EXPECT_NE(original, nullptr) << path;
    engine::Object& o = t->Instantiate(*original);
    o.GetTransform().SetPosition(position);
    return o;
  }
};

// Covers the whole chain of an area tether: the post's volume notices the player, the socket gets
// attached, and the line appears. No test code attaches anything here.
TEST_F(TetherContentTest, ThePostDrawsItsLineWhileThePlayerIsOnTheDeckBesideIt) {
  MovePlayer({-1.6f, 0.9f, 0});  // on the deck, beside the post
  engine::Object& post = Place("props/tether_post.json", {0, 0, 0});
  EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
  auto* tether = post.GetComponent<TetherController>();
  ASSERT_NE(tether, nullptr);
  EXPECT_FALSE(tether->ControlledManually());
  EXPECT_EQ(tether->TetherSocket(), socket);  // the level's first tether
  const engine::LineRenderer& line = *tether->lineRenderer;
  EXPECT_EQ(line.GetObject().Name(), "Top");
  EXPECT_EQ(line.material, t->GetResources().Load<engine::Material>("materials/tether_line.json"));
  EXPECT_FLOAT_EQ(line.startWidth, 0.1f);
  t.Frames(2);
  // Two points mean an attached line, one for each end; zero points mean that nothing is drawn.
  EXPECT_EQ(line.PositionCount(), 2);
  // Off the end of the deck the line goes; back on, it returns.
  for (auto [z, drawn] : {std::pair{7.0f, 0}, {-4.0f, 2}, {-7.0f, 0}, {0.0f, 2}}) {
    SCOPED_TRACE(z);
    // The steps leave the deck at both ends: z = 7 and z = -7 lie outside the area and clear the
    // line, while -4 and 0 lie inside and bring it back.
    MovePlayer({-1.6f, 0.9f, z});
    t.Frames(2);
    EXPECT_EQ(line.PositionCount(), drawn);
  }
}

TEST_F(TetherContentTest, TheCrateIdlesWithItsHintUntilAttachedThenFollows) {
  // At 30 units away the post's area does not reach the player beside the crate, so the post takes
  // no part in what follows.
  Place("props/tether_post.json", {0, 0, -30});
  engine::Object& crate = Place("props/tuggable_crate.json", {0, 0.4f, 0});
  EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
  auto* tug = crate.GetComponent<Tuggable>();
  ASSERT_NE(tug, nullptr);
  t.Frame();
  // The component's enabled state shows whether the crate is attached: off while idle, on while it
  // is being pulled. The hint shows the opposite.
  EXPECT_FALSE(tug->Enabled());
  ASSERT_TRUE(tug->indicator);
  EXPECT_EQ(tug->indicator->GetObject().Name(), "Hint");
  EXPECT_TRUE(tug->indicator->Enabled());
  // The player stands on the +x side, so a crate that follows must gain x from its start at 0.
  MovePlayer({3, 0.4f, 0});
  tug->AttachToPlayer();
  t.Frames(10);
  EXPECT_EQ(tug->TetherSocket(), socket);
  EXPECT_FALSE(tug->indicator->Enabled());
  EXPECT_GT(crate.GetTransform().Position().x, 0.1f);
  // Walking away snaps it.
  MovePlayer({20, 0.4f, 0});
  // One frame is enough to notice the jump to x = 20; the crate then goes back to its idle state
  // with the hint showing.
  t.Frame();
  EXPECT_FALSE(tug->Enabled());
  EXPECT_TRUE(tug->indicator->Enabled());
}

// Unlike the test above, this one never calls AttachToPlayer; entering the trigger has to do it.
TEST_F(TetherContentTest, WalkingIntoTheCratesPickupAreaAttachesIt) {
  Place("props/tether_post.json", {0, 0, -30});
  engine::Object& crate = Place("props/tuggable_crate.json", {0, 0.4f, 0});
  EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
  auto* tug = crate.GetComponent<Tuggable>();
  ASSERT_NE(tug, nullptr);
  // The crate must be idle before the player moves, or the attachment checked at the end would
  // prove nothing.
  t.Frames(2);
  ASSERT_FALSE(tug->Enabled());
  // Inside the pickup sphere, clear of the crate's own box.
  MovePlayer({1.5f, 0.4f, 0});
  // The listener is added after the move but before the next frame runs, in time for the contact
  // to be reported.
  int entered = 0;
  crate.GetTransform()
      .Find("Pickup area")
      ->GetObject()
      .GetComponent<TriggerRelay>()
      ->onTriggerEnter.innerEvent.AddListener([&] { ++entered; });
  t.Frames(3);
  // Staying inside for three frames must count as a single entry.
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(tug->Enabled());
  EXPECT_EQ(tug->TetherSocket(), socket);
  EXPECT_FALSE(tug->indicator->Enabled());
}

}  // namespace
}  // namespace vorn
