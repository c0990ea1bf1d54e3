// The shipped first level played headless: the character is steered through
// the shipped stick to the nearest shipped tree, stands beside it until it is
// empty and watches it grow back, with the gun out exactly while pieces fly.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "character/CharacterRenderer.h"
#include "character/PlayerCharacter.h"
#include "character/UIAnalogStick.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "core/TestWorld.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolveChunk.h"
#include "engine/log/Log.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

TEST(DissolvableLevel, TheCharacterEmptiesAShippedTreeOnLevelOneAndSeesItGrowBack) {
  testing::TestWorld world(0.02f);
  engine::testing::TestRuntime& t = world.t;
  t->AddModule<engine::UiModule>();
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);
  t.Frame();
  ASSERT_TRUE(testing::TouchToPlay(t));
  auto* hero = t->FindObjectOfType<PlayerCharacter>();
  auto* stick = t->FindObjectOfType<UIAnalogStick>();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(stick, nullptr);
  hero->SetUIAnalogStick(stick);
  const CharacterRenderer& look = *hero->CharacterRenderer();
  ASSERT_TRUE(look.handGun && look.resourcePickupTarget);
  const GameSettings& settings = *AssetAccessor::Settings();

  // The nearest shipped tree.
  DissolvableObject* tree = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (DissolvableObject* d : t->FindObjectsOfType<DissolvableObject>()) {
    const float distance = Flat(d->GetTransform().Position(), hero->GetTransform().Position());
    if (d->resourceType == DissolvableObject::ResourceTypeEnum::Wood && distance < nearest) {
      nearest = distance;
      tree = d;
    }
  }
  ASSERT_NE(tree, nullptr);
  const Vec3 startScale = tree->singleMesh->GetTransform().LocalScale();
  const int pieces = static_cast<int>(tree->fracturedChunks.size());
  std::vector<DissolvableObject*> started;
  hero->onResourceCollectionStarted.innerEvent.AddListener(
      [&](DissolvableObject* d) { started.push_back(d); });

  // Walk there with the stick (top-down: screen right is +X, up is +Z) and let
  // go once it is in reach.
  const engine::ScreenRect area = stick->GetObject().GetComponent<engine::UiRect>()->Rect();
  const Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
  t.Press(centre);
  t.Frame();
  for (int i = 0; i < 600 && started.empty(); ++i) {
    const Vec3 to = tree->GetTransform().Position() - hero->GetTransform().Position();
    t.Press(centre + glm::normalize(Vec2(to.x, to.z)) * stick->radius);
    t.Frame();
  }
  t.Release();
  ASSERT_EQ(started, std::vector<DissolvableObject*>{tree}) << "nearest tree at " << nearest;

  // Empty it: frame by frame, the gun is out exactly while pieces fly; the
  // wood comes all at once when the last piece lands.
  const int woodBefore = hero->CurrentWoodAmount();
  const size_t stackBefore = look.resourceBlocks.size();
  int gunMismatches = 0, framesWithPieces = 0, woodDeliveries = 0;
  int flyingWhenWoodCame = -1;
  double growingSince = -1;
  auto watch = [&] {
    const int flying = static_cast<int>(t->FindObjectsOfType<DissolveChunk>().size());
    if (flying > 0) ++framesWithPieces;
    if (look.handGun->ActiveSelf() != (flying > 0)) ++gunMismatches;
    if (hero->CurrentWoodAmount() != woodBefore && woodDeliveries == 0) {
      ++woodDeliveries;
      flyingWhenWoodCame = flying;
    }
    if (tree->IsGrowing() && growingSince < 0) growingSince = t->GetTime().time;
    hero->currentOxygen = Character::kOxygenCeiling;  // out here it would run low
  };
  // Regrowth starts with the first landing after the last detach; the last
  // piece, carrying the wood, is still on its way.
  ASSERT_TRUE(t.RunUntil(
      [&] {
        watch();
        return tree->IsGrowing() && t->FindObjectsOfType<DissolveChunk>().empty();
      },
      2000));
  EXPECT_EQ(hero->CurrentWoodAmount() - woodBefore, tree->totalResources);
  EXPECT_EQ(look.resourceBlocks.size() - stackBefore, size_t(tree->totalResources));
  EXPECT_EQ(flyingWhenWoodCame, 0) << "the wood came with the last piece";
  EXPECT_EQ(tree->NumberOfChunksLeft(), pieces);

  // It grows back to its starting scale after its regrowth and scale-up.
  ASSERT_TRUE(t.RunUntil(
      [&] {
        watch();
        return !tree->IsGrowing();
      },
      2000));
  const double grown = t->GetTime().time - growingSince;
  EXPECT_NEAR(grown, tree->growBackTime + tree->growBackScaleUpTime, 0.05);
  EXPECT_EQ(tree->singleMesh->GetTransform().LocalScale(), startScale);
  EXPECT_GT(framesWithPieces, static_cast<int>(settings.chunkDissolveTime / 0.02f));
  EXPECT_EQ(gunMismatches, 0);
  EXPECT_EQ(started.front(), tree);
  EXPECT_TRUE(engine::Log::Errors().empty()) << ::testing::PrintToString(engine::Log::Errors());
}

}  // namespace
}  // namespace vorn
