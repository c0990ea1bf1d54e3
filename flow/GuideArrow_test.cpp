// The guide arrow of the shipped game scene on level 1: hidden outside play,
// lying on the ground toward what the guide chose, and fading out as the
// character comes within 3 m of it.

#include "flow/GuideArrow.h"

#include <gtest/gtest.h>

#include "core/SaveDataManager.h"
#include "economy/ShippedLevelTest.h"
#include "engine/render/MeshRenderer.h"

namespace vorn {
namespace {

using engine::Vec3;

float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

struct GuideArrowLevel : testing::ShippedLevelTest {
  void SetUp() override {
    Store().SetInt(SaveDataManager::kCurrentLevelKey, 1);
    LoadShippedLevel();
    guide = t->FindObjectOfType<GuideArrow>();
    ASSERT_NE(guide, nullptr);
    renderer = guide->arrow.Get();
    ASSERT_NE(renderer, nullptr);
  }
  // Stands the character `metres` short of the target, on the way from
  // where it is, and lets a frame pass.
  void StandShortOfTarget(float metres) {
    const Vec3 target = guide->Target().position;
    Vec3 from = hero->GetTransform().Position() - target;
    from.y = 0;
    const Vec3 at = target + glm::normalize(from) * metres;
    hero->GetTransform().SetPosition({at.x, hero->GetTransform().Position().y, at.z});
    t.Frame();
  }

  GuideArrow* guide = nullptr;
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(GuideArrowLevel, HiddenUntilPlayThenPointsAlongTheGroundToTheTarget) {
  t.Frames(5);
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_EQ(guide->Target().kind, NextGoal::Kind::None);

  PlayToGame();
  t.Frames(2);
  ASSERT_EQ(guide->Target().kind, NextGoal::Kind::Source);
  EXPECT_TRUE(renderer->Enabled());
  const Vec3 here = hero->GetTransform().Position();
  const Vec3 arrow = renderer->GetTransform().Position();
  Vec3 toTarget = guide->Target().position - here;
  toTarget.y = 0;
  // Ahead of the character, short of the target, turned toward it, and on
  // the ground below the character's middle.
  EXPECT_GT(FlatDistance(arrow, here), 1.0f);
  EXPECT_LT(FlatDistance(arrow, here), glm::length(toTarget));
  EXPECT_GT(glm::dot(renderer->GetTransform().Forward(), glm::normalize(toTarget)), 0.99f);
  EXPECT_LT(arrow.y, here.y);
}

TEST_F(GuideArrowLevel, FadesWithinThreeMetresOfTheTarget) {
  PlayToGame();
  t.Frames(2);
  ASSERT_EQ(guide->Target().kind, NextGoal::Kind::Source);
  const std::shared_ptr<engine::Material> material = renderer->Material();
  float fullAlpha = 0;  // the material's own, seen at full opacity
  struct Case {
    float metres;
    bool shown;
    float minOpacity, maxOpacity;
  };
  const Case cases[] = {
      {6.0f, true, 1, 1},
      {2.0f, true, 0.2f, 0.8f},
      {0.5f, false, 0, 0},
      {6.0f, true, 1, 1},  // and back again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    StandShortOfTarget(c.metres);
    EXPECT_EQ(renderer->Enabled(), c.shown);
    EXPECT_GE(guide->CurrentOpacity(), c.minOpacity);
    EXPECT_LE(guide->CurrentOpacity(), c.maxOpacity);
    if (fullAlpha == 0) fullAlpha = material->MainColor().a;
    if (c.shown) {
      EXPECT_FLOAT_EQ(material->MainColor().a, fullAlpha * guide->CurrentOpacity());
    }
  }
}

}  // namespace
}  // namespace vorn
