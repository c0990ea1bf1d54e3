/*
 * Builds a crate that can be tugged, places the player at chosen distances and reads the crate's
 * velocity, socket, hint and line after stepping frames. The cases cover both follow modes in the
 * slack, in the pulling range and past the snapping distance, then a second attachment after a
 * snap.
 */
#include "world/Tuggable.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "world/TetherTestScene.h"

namespace vorn {
namespace {

using engine::Vec3;

class TuggableTest : public ::testing::Test, protected testing::TetherTestScene {
 protected:
  TuggableTest() {
    AreaTether("Post", {0, 0, -50});  // registers first, so it is the one attached at once
  }

  // A 1 kg crate at the origin, authored kinematic and without gravity (its
  // first frame corrects both), with a hint canvas on a child.
  Tuggable& Crate(bool smooth) {
    engine::Object& o = t->CreateObject("Crate");
    // Inactive while it is put together, so that the tether source, manual flag and distances are
    // in place before it is activated below.
    o.SetActive(false);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    o.AddComponent<engine::BoxCollider>().size = Vec3(0.5f);
    engine::Object& hint = o.AddChild("Hint");
    hint.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto& tug = o.AddComponent<Tuggable>();
    tug.tetherSource = &o;
    tug.controlledManually = true;
    tug.rootBody = &body;
    tug.smoothFollow = smooth;
    tug.minimumDistance = 2;
    tug.maximumDistance = 6;
    tug.maxFollowSpeed = 4;
    o.SetActive(true);
    // Start has to run before a test attaches, because it picks the follow method and ends by
    // disabling the component.
    t.Frame();  // its first frame
    return tug;
  }
};

TEST_F(TuggableTest, FirstFrameMakesItAnIdleManualBodyWithItsHintShown) {
  Tuggable& tug = Crate(true);
  EXPECT_TRUE(tug.ControlledManually());
  EXPECT_FALSE(tug.Enabled());
  EXPECT_FALSE(tug.rootBody->isKinematic);
  EXPECT_TRUE(tug.rootBody->useGravity);
  ASSERT_TRUE(tug.indicator);
  EXPECT_EQ(tug.indicator->GetObject().Name(), "Hint");
  EXPECT_TRUE(tug.indicator->Enabled());
  EXPECT_EQ(tug.TetherSocket(), nullptr);
}

// One row of the pull table; the velocity is the body's total afterwards, not the change.
struct TugCase {
  const char* name;
  bool smooth;
  float distance;
  Vec3 velocityAfterOneStep;
  bool snapped;
};

TEST_F(TuggableTest, PullsBetweenSlackAndSnappingDistanceAndSnapsBeyond) {
  // Lies across the pull, which runs along x, so z tells the modes apart: smooth follow wipes it
  // to 0, while an impulse keeps 0.5.
  const Vec3 drift(0, 0, 0.5f);  // what the body already had
  const TugCase cases[] = {
      // 4 × (4 − 2) / (6 − 2) = 2 u/s toward the character, replacing the drift
      {"smooth at 4", true, 4, {2, 0, 0}, false},
      {"smooth in the slack", true, 1.5f, drift, false},
      {"smooth at the snapping distance", true, 6, Vec3(4, 0, 0), false},
      {"smooth beyond it", true, 6.5f, drift, true},
      // impulse 4 × 0.5 × (4 − 2) = 4 on 1 kg, added to the drift
      {"impulse at 4", false, 4, Vec3(4, 0, 0) + drift, false},
      {"impulse in the slack", false, 2, drift, false},
      {"impulse beyond", false, 6.5f, drift, true},
  };
  // The rows include both edges: exactly 2 is still slack, and exactly 6 still pulls, at 4 × (6 −
  // 2) / (6 − 2) = 4, without snapping.
  for (const TugCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tuggable& tug = Crate(c.smooth);
    tug.AttachToPlayer();
    EXPECT_TRUE(tug.Enabled());
    EXPECT_FALSE(tug.indicator->Enabled());
    EXPECT_EQ(tug.TetherSocket(), socket);
    tug.rootBody->SetVelocity(drift);
    // Measured from the crate's current position, so the line has exactly the length the row asks
    // for.
    MovePlayer(tug.GetTransform().Position() + Vec3(c.distance, 0, 0));
    t.Frame();
    Vec3 v = tug.rootBody->Velocity();
    EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-4f);
    EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-4f);
    // A snap returns before any pull, so those rows expect the drift untouched, the component
    // disabled, the hint back and the socket cleared.
    EXPECT_EQ(tug.Enabled(), !c.snapped);
    EXPECT_EQ(tug.indicator->Enabled(), c.snapped);
    EXPECT_EQ(tug.TetherSocket() == nullptr, c.snapped);
    // Each row gets a fresh crate, with the previous one gone before the next is made.
    t->Destroy(tug.GetObject());
    t.Frame();
  }
}

TEST_F(TuggableTest, ASnappedOneIdlesUntilAttachedAgain) {
  Tuggable& tug = Crate(false);
  MovePlayer({2, 0, 0});  // in the slack
  tug.AttachToPlayer();
  t.Frames(2);
  // An attached line has two points, even in the slack; the snap below empties it.
  EXPECT_EQ(tug.lineRenderer->PositionCount(), 2);
  MovePlayer({7, 0, 0});
  t.Frame();
  ASSERT_FALSE(tug.Enabled());
  EXPECT_EQ(tug.lineRenderer->PositionCount(), 0);
  // Back within reach: nothing pulls while it is idle.
  MovePlayer({4, 0, 0});
  t.Frames(5);
  EXPECT_EQ(tug.rootBody->Velocity(), Vec3(0));
  EXPECT_EQ(tug.lineRenderer->PositionCount(), 0);
  tug.AttachToPlayer();
  t.Frame();
  // Crate leaves tugStrength at its default of 0.5, so the first impulse at distance 4 is 4 × 0.5
  // × 2 = 4, just above this bound on 1 kg.
  EXPECT_GT(tug.rootBody->Velocity().x, 3.9f);
  EXPECT_EQ(tug.lineRenderer->PositionCount(), 2);
}

}  // namespace
}  // namespace vorn
