// The bot's way round what stands in it, on the real character and real
// colliders: it must hold still while the character turns on the spot and
// lead past a long obstacle instead of swinging between its corners.

#include "app/autoplay/Way.h"

#include <gtest/gtest.h>

#include "app/autoplay/Terrain.h"
#include "character/CharacterTestWorld.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/DissolvableObjectRig.h"
#include "engine/physics/BoxCollider.h"
#include "level/Route.h"

namespace vorn {
namespace {

using engine::Vec3;
using testing::CharacterTestWorld;

float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

void Wall(CharacterTestWorld& w, Vec3 centre, Vec3 size) {
  engine::Object& wall = w.t->CreateObject("Wall");
  wall.GetTransform().SetPosition(centre);
  wall.AddComponent<engine::BoxCollider>().size = size;
}

// Turning on the spot beside a tree (a full turn of third-person steering)
// used to widen the character's side by up to 40% and flip the way from one
// side of the tree to the other, so the bot undid every turn it made.
TEST(AutoplayWay, TurningOnTheSpotDoesNotMoveTheWayRoundATree) {
  CharacterTestWorld w;
  w.t->AddToScene(DissolvableObjectRig::Create({0.3f, 0.5f, 1.5f}));
  w.Steps(1);
  const Vec3 target(0, CharacterTestWorld::kStandingHeight, 4);
  autoplay::Way way;
  const Route route;  // none read: straight toward the target
  engine::Transform& t = w.character->GetTransform();
  const Vec3 ahead = way.NextStep(w.t.rt(), *w.character, route, target);
  ASSERT_GT(Flat(ahead, target), 0.5f) << "the tree is in the way";
  for (float yaw : {20.f, 45.f, 70.f, 135.f}) {
    t.SetRotation(engine::math::AngleAxis(yaw, engine::math::kUp));
    EXPECT_LT(Flat(way.NextStep(w.t.rt(), *w.character, route, target), ahead), 1e-3f) << yaw;
  }
}

// Beside the near end of a long wall, with the way round its other side
// closed, a target past the far end is reached along the wall: scoring a
// corner by the straight line from it favoured the near corner, and once
// there the far one, so the character stood rocking at the near end.
TEST(AutoplayWay, ALongWallIsPassedAtItsFarEnd) {
  CharacterTestWorld w;
  Wall(w, {1, 0.5f, 0}, {2, 1, 6});        // x 0..2, z -3..3
  Wall(w, {2.5f, 0.5f, 4.5f}, {3, 1, 2});  // shuts the way round the north
  w.MoveTo(-0.9f, 2.6f);
  w.Steps(1);
  const Vec3 target(3.5f, CharacterTestWorld::kStandingHeight, -3.6f);
  autoplay::Way way;
  const Route route;  // none read: straight toward the target
  int moves = 0;
  for (; moves < 300 && Flat(w.character->GetTransform().Position(), target) > 0.2f; ++moves) {
    const Vec3 here = w.character->GetTransform().Position();
    const Vec3 next = way.NextStep(w.t.rt(), *w.character, route, target);
    const float d = Flat(here, next);
    if (d < 1e-4f) break;
    const Vec3 step = here + (next - here) * (std::min(d, 0.1f) / d);
    w.MoveTo(step.x, step.z);
  }
  // The way is about 11 m: 110 moves of 10 cm, with room to spare.
  EXPECT_LT(moves, 150) << "ended at " << w.character->GetTransform().Position().x << ", "
                        << w.character->GetTransform().Position().z;
}

// Walking to a target past a tree, the way keeps out of the tree's pickup
// reach when wood is not wanted (it would take the backpack's room from
// what the errand needs), and passes close by when it is.
TEST(AutoplayWay, ASourceNotWantedIsPassedOutOfPickupReach) {
  for (const auto& [avoid, outOfReach] :
       {std::pair{0, false}, std::pair{autoplay::kAvoidWood, true}}) {
    CharacterTestWorld w;
    const GameSettings* settings = AssetAccessor::Settings();
    ASSERT_NE(settings, nullptr);
    const Vec3 tree(1.2f, 0, 5);
    w.t->AddToScene(DissolvableObjectRig::Create(tree));
    w.Steps(1);
    const Vec3 target(0, CharacterTestWorld::kStandingHeight, 10);
    autoplay::Way way;
    const Route route;  // none read: straight toward the target
    float closest = 100;
    for (int moves = 0; moves < 300 && Flat(w.character->GetTransform().Position(), target) > 0.2f;
         ++moves) {
      const Vec3 here = w.character->GetTransform().Position();
      closest = std::min(closest, Flat(here, tree));
      const Vec3 next = way.NextStep(w.t.rt(), *w.character, route, target, avoid);
      const float d = Flat(here, next);
      if (d < 1e-4f) break;
      const Vec3 step = here + (next - here) * (std::min(d, 0.1f) / d);
      w.MoveTo(step.x, step.z);
    }
    EXPECT_LT(Flat(w.character->GetTransform().Position(), target), 0.25f) << avoid;
    EXPECT_EQ(closest > settings->pickupRadius, outOfReach) << avoid << ": " << closest;
  }
}

// Boxed in by rock on three sides, with a volume that takes blocks across
// the fourth and the target behind the rock: the way out is through the
// volume (it costs blocks; standing costs the tank) and round the rock,
// where the grid of every obstacle found no way at all and the way round
// the first obstacle led into the rock.
TEST(AutoplayWay, BoxedInBetweenRockAndAVolumeItWalksThroughTheVolume) {
  CharacterTestWorld w;
  struct Box {
    Vec3 centre, size;
  };
  const Box rock[] = {
      {{-2, 0.5f, 0.5f}, {1, 1, 6}},  // west, x -2.5..-1.5, z -2.5..3.5
      {{0, 0.5f, 3}, {5, 1, 1}},      // north, z 2.5..3.5
      {{0, 0.5f, -2}, {5, 1, 1}},     // south, z -2.5..-1.5
  };
  for (const Box& r : rock)
    Wall(w, r.centre, r.size);
  engine::Object& seller = w.t->CreateObject("Seller");
  seller.GetTransform().SetPosition({2.5f, 1, 0.5f});
  seller.AddComponent<BlockMonetizationTrigger>();
  auto& volume = seller.AddComponent<engine::BoxCollider>();
  volume.size = {2, 3, 4};  // x 1.5..3.5, z -1.5..2.5: the east side
  volume.isTrigger = true;
  w.Steps(1);
  const Vec3 target(0, CharacterTestWorld::kStandingHeight, 6);
  autoplay::Way way;
  const Route route;  // none read: straight toward the target
  int moves = 0;
  int inRock = 0;
  for (; moves < 400 && Flat(w.character->GetTransform().Position(), target) > 0.2f; ++moves) {
    const Vec3 here = w.character->GetTransform().Position();
    for (const Box& r : rock) {
      const Vec3 d = glm::abs(here - r.centre);
      if (d.x < r.size.x / 2 && d.z < r.size.z / 2) ++inRock;
    }
    const Vec3 next = way.NextStep(w.t.rt(), *w.character, route, target);
    const float d = Flat(here, next);
    if (d < 1e-4f) break;
    const Vec3 step = here + (next - here) * (std::min(d, 0.1f) / d);
    w.MoveTo(step.x, step.z);
  }
  EXPECT_LT(Flat(w.character->GetTransform().Position(), target), 0.25f)
      << "stopped at " << w.character->GetTransform().Position().x << ", "
      << w.character->GetTransform().Position().z << " after " << moves << " moves";
  EXPECT_EQ(inRock, 0) << "moves that went through rock";
}

}  // namespace
}  // namespace vorn
