/*
 * Checks the translator's leg times, marker tracking and end-of-leg behaviour in steps of 0.25 s,
 * which floats represent exactly. TranslateWorld places markers at x 0 and 10 and adds a
 * translator that moves its own child object. Tests then step frames and compare the child's world
 * position, the remaining clock and the enabled state.
 */
#include "world/Translator.h"

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Near.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Vec3;
using engine::testing::VecNear;
using TR = Translator;

struct TranslateWorld {
  TranslateWorld() : t(0.25f) {
    start = &t->CreateObject("Start");
    end = &t->CreateObject("End");
    end->GetTransform().SetPosition(Vec3(10, 0, 0));
  }
  TR& Add(TR::TranslationType type, TR::TranslationParamType param, float value) {
    auto root = engine::Object::Create("Translator");
    engine::Object& moved = root->AddChild("Moved");
    TR& tr = root->AddComponent<TR>();
    tr.translationType = type;
    tr.translationParamType = param;
    tr.transformToTranslate = &moved;
    tr.startPosition = start;
    tr.endPosition = end;
    // One value fills both the speed and the time range; the param type decides which is read, and
    // equal bounds leave nothing to chance.
    tr.minimumMovementSpeed = tr.maximumMovementSpeed = value;
    tr.minimumMovementTime = tr.maximumMovementTime = value;
    // Enabling happens on adding to the scene, so the leg time can be read as soon as Add returns.
    engine::Object& added = t->AddToScene(std::move(root));
    this->moved = &added.Child(0);
    return *added.GetComponent<TR>();
  }
  Vec3 Position() const { return moved->GetTransform().Position(); }
  engine::testing::TestRuntime t;
  engine::Object* start = nullptr;
  engine::Object* end = nullptr;
  engine::Object* moved = nullptr;
};

TEST(Translator, SpeedModeTakesFiveSecondsPerLegAndPingPongs) {
  TranslateWorld w;
  TR& tr = w.Add(TR::TranslationType::PingPong, TR::TranslationParamType::Speed, 2);
  EXPECT_FLOAT_EQ(tr.movementTimeInternal, 5);
  // 10 units at speed 2 take 5 s, so 2.5 s is half way.
  w.t.Frames(10);  // 2.5 s
  EXPECT_TRUE(VecNear(w.Position(), Vec3(5, 0, 0), 1e-3f));
  w.t.Frames(11);  // 5.25 s: snapped to the end, markers swapped, 0.25 s carried
  EXPECT_TRUE(VecNear(w.Position(), Vec3(10, 0, 0), 1e-3f));
  EXPECT_EQ(tr.startPositionTransform.Get(), w.end);
  // 0.25 s carried plus 0.25 s is a tenth of the 5 s leg: 10 - 1 = 9.
  w.t.Frame();  // 0.5 s into the way back
  EXPECT_TRUE(VecNear(w.Position(), Vec3(9, 0, 0), 1e-3f));
}

TEST(Translator, SpeedModeKeepsItsLegTimeAndFollowsMovingMarkers) {
  TranslateWorld w;
  TR& tr = w.Add(TR::TranslationType::Single, TR::TranslationParamType::Speed, 5);
  EXPECT_FLOAT_EQ(tr.movementTimeInternal, 2);
  w.t.Frames(4);
  EXPECT_TRUE(VecNear(w.Position(), Vec3(5, 0, 0), 1e-3f));
  w.end->GetTransform().SetPosition(Vec3(10, 8, 0));
  w.start->GetTransform().SetPosition(Vec3(0, 4, 0));
  // 1.25 s of 2 s is 0.625. x is 10 * 0.625 = 6.25, and y is 4 + (8 - 4) * 0.625 = 6.5.
  w.t.Frame();  // progress 0.625 between the markers as they are now
  EXPECT_TRUE(VecNear(w.Position(), Vec3(6.25f, 6.5f, 0), 1e-3f));
  EXPECT_FLOAT_EQ(tr.movementTimeInternal, 2);  // drawn once per enabling
}

TEST(Translator, LoopRestartsNearTheStartAndSingleStopsAtTheEnd) {
  TranslateWorld loop;
  TR& l = loop.Add(TR::TranslationType::Loop, TR::TranslationParamType::Time, 1);
  loop.t.Frames(5);  // 1.25 s: over, 0.25 s carried
  EXPECT_NEAR(l.timePassed, 0.25f, 1e-5f);
  // 0.25 s carried plus 0.25 s is half of the 1 s leg.
  loop.t.Frame();
  EXPECT_TRUE(VecNear(loop.Position(), Vec3(5, 0, 0), 1e-3f));

  TranslateWorld single;
  TR& s = single.Add(TR::TranslationType::Single, TR::TranslationParamType::Time, 1);
  // Exactly 1 s: the object is at the end, but the leg is not yet exceeded, so the component is
  // still enabled.
  single.t.Frames(4);
  EXPECT_TRUE(s.Enabled());
  single.t.Frame();
  EXPECT_TRUE(VecNear(single.Position(), Vec3(10, 0, 0), 1e-3f));
  EXPECT_FALSE(s.Enabled());
}

TEST(Translator, ZeroTimeJumpsToTheEndAndZeroSpeedStaysAtTheStart) {
  TranslateWorld zeroTime;
  TR& a = zeroTime.Add(TR::TranslationType::Single, TR::TranslationParamType::Time, 0);
  zeroTime.t.Frame();
  EXPECT_TRUE(VecNear(zeroTime.Position(), Vec3(10, 0, 0), 1e-3f));
  EXPECT_FALSE(a.Enabled());

  TranslateWorld zeroSpeed;
  TR& b = zeroSpeed.Add(TR::TranslationType::PingPong, TR::TranslationParamType::Speed, 0);
  // 5.25 s pass, yet an infinite leg neither progresses nor swaps the markers.
  zeroSpeed.t.Frames(21);
  EXPECT_TRUE(VecNear(zeroSpeed.Position(), Vec3(0, 0, 0), 1e-3f));
  EXPECT_TRUE(b.Enabled());

  TranslateWorld coincident;
  coincident.end->GetTransform().SetPosition(Vec3(0));
  coincident.start->GetTransform().SetPosition(Vec3(0));
  // Zero distance at zero speed: the speed test returns before the division, so 0 / 0 is never
  // computed.
  coincident.Add(TR::TranslationType::PingPong, TR::TranslationParamType::Speed, 0);
  coincident.t.Frames(3);
  EXPECT_TRUE(VecNear(coincident.Position(), Vec3(0), 1e-3f));

  TranslateWorld coincidentMoving;
  coincidentMoving.end->GetTransform().SetPosition(Vec3(0));
  // Zero distance at a real speed gives a zero leg. Each frame finishes it and swaps two markers
  // that share one position, so the object must stay put.
  TR& d = coincidentMoving.Add(TR::TranslationType::PingPong, TR::TranslationParamType::Speed, 2);
  EXPECT_EQ(d.movementTimeInternal, 0);
  coincidentMoving.t.Frames(3);
  EXPECT_TRUE(VecNear(coincidentMoving.Position(), Vec3(0), 1e-3f));
}

}  // namespace
}  // namespace vorn
