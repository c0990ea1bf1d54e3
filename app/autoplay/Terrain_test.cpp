// The terrain a reader keeps through a level is the one a fresh read gives,
// whatever happens to the colliders it has seen: moved, grown, switched off,
// turned into a volume, or destroyed with another made in its place.

#include "app/autoplay/Terrain.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "character/CharacterTestWorld.h"
#include "economy/BlockMonetizationTrigger.h"
#include "engine/physics/BoxCollider.h"

namespace vorn {
namespace {

using engine::Vec3;
using testing::CharacterTestWorld;

// Corners are compared exactly, with no tolerance: a kept bound that is off by even one rounding
// step counts as different.
bool Same(const autoplay::Block& a, const autoplay::Block& b) {
  return a.min == b.min && a.max == b.max;
}

void ExpectSame(const autoplay::Terrain& kept, const autoplay::Terrain& fresh) {
  // Equal sizes come first because the loop indexes both lists by the same i. Entries are matched
  // by position, so the two readers must also list them in the same order.
  ASSERT_EQ(kept.ground.size(), fresh.ground.size());
  for (size_t i = 0; i < kept.ground.size(); ++i)
    EXPECT_TRUE(Same(kept.ground[i], fresh.ground[i])) << "ground " << i;
  ASSERT_EQ(kept.obstacles.size(), fresh.obstacles.size());
  for (size_t i = 0; i < kept.obstacles.size(); ++i) {
    EXPECT_TRUE(Same(kept.obstacles[i].core, fresh.obstacles[i].core)) << "obstacle " << i;
    EXPECT_TRUE(Same(kept.obstacles[i].outer, fresh.obstacles[i].outer)) << "obstacle " << i;
    EXPECT_EQ(kept.obstacles[i].volume, fresh.obstacles[i].volume) << "obstacle " << i;
  }
}

// `centre` is the middle of the box: {2, 0.5, 0} with size {1, 1, 4} spans x 1.5..2.5, y 0..1 and
// z -2..2, so it stands on a floor whose top is at y 0.
engine::Object& Box(CharacterTestWorld& w, const char* name, Vec3 centre, Vec3 size) {
  engine::Object& box = w.t->CreateObject(name);
  box.GetTransform().SetPosition(centre);
  box.AddComponent<engine::BoxCollider>().size = size;
  return box;
}

TEST(AutoplayTerrain, AKeptReadingIsAFreshOneAfterEveryChange) {
  CharacterTestWorld w;
  Box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  engine::Object& wall = Box(w, "Wall", {2, 0.5f, 0}, {1, 1, 4});
  engine::Object& rock = Box(w, "Rock", {-2, 0.5f, 2}, {1, 1, 1});
  engine::Object& stand = Box(w, "Stand", {0, 0.5f, -3}, {1, 1, 1});
  w.Steps(2);
  autoplay::TerrainReader reader;
  // Wall, rock and stand; the floor counts as ground. This first read also fills the reader's
  // entries before anything changes, and the count rules out comparing two empty terrains.
  ASSERT_EQ(reader.Read(w.t.rt(), *w.character, 0).obstacles.size(), 3u);

  engine::Object* replaced = nullptr;
  // The changes add up: each starts from the world the one before left, so their order matters.
  // `rock` is not touched after it is destroyed, and `replaced` is null until the second-last
  // change sets it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"nothing", [] {}},
      {"a wall moved",
       [&] {
         wall.GetTransform().SetPosition({3, 0.5f, 1});
       }},
      {"a rock grown",
       [&] {
         rock.GetTransform().SetLocalScale({2, 3, 2});
       }},
      {"a wall switched off", [&] { wall.GetComponent<engine::BoxCollider>()->SetEnabled(false); }},
      {"a wall back on", [&] { wall.GetComponent<engine::BoxCollider>()->SetEnabled(true); }},
      {"a stand made a selling volume",
       [&] {
         // The collider stays the same one in the same place, so the change must show without any
         // movement to give it away.
         stand.GetComponent<engine::BoxCollider>()->SetTrigger(true);
         stand.AddComponent<BlockMonetizationTrigger>();
       }},
      {"a rock destroyed", [&] { w.t->Destroy(rock); }},
      {"another in its place",
       [&] {
         // Covers the same ground as the grown rock did (1 scaled by 2 along x and z); the move
         // after it then shows whether the new collider is followed.
         replaced = &Box(w, "Rock2", {-2, 0.5f, 2}, {2, 1, 2});
       }},
      {"the new one moved",
       [&] {
         replaced->GetTransform().SetPosition({-4, 0.5f, 2});
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    // Read on the frame of the change, before and after the physics has
    // caught up with it.
    for (int step = 0; step < 3; ++step) {
      // Starts with no entries at each step, so it reads every collider anew, while `reader`
      // carries its entries through all the changes.
      autoplay::TerrainReader fresh;
      ExpectSame(reader.Read(w.t.rt(), *w.character, 0), fresh.Read(w.t.rt(), *w.character, 0));
      w.Steps(1);
    }
  }
}

}  // namespace
}  // namespace vorn
