/*
 * Drives a spawner with fixed frame times and counts the copies in the scene. SpawnWorld builds
 * the template, the marker and an inactive spawner; each test adjusts the fields if needed, then
 * activates it and steps frames. Frame times such as 0.125 and 0.25 are exact in binary, so a
 * countdown of 0.5 reaches exactly 0.
 */
#include "world/ObjectSpawner.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Vec3;

// Carries no behaviour; it marks the copies so Count can find them.
class SpawnedThing : public engine::Component {
  ENGINE_COMPONENT(SpawnedThing)
};

struct SpawnWorld {
  explicit SpawnWorld(float frame, float interval) : t(frame) {
    auto thing = engine::Object::Create("Thing");
    thing->AddComponent<SpawnedThing>();
    t->GetResources().AddTemplate("Thing", std::move(thing));
    engine::Object& at = t->CreateObject("SpawnPoint");
    at.GetTransform().SetPosition(Vec3(1, 2, 3));
    at.GetTransform().SetLocalEulerAngles(Vec3(0, 90, 0));
    at.GetTransform().SetLocalScale(Vec3(2));
    auto root = engine::Object::Create("Spawner");
    ObjectSpawner& s = root->AddComponent<ObjectSpawner>();
    s.objectToSpawn = t->GetResources().LoadTemplate("Thing");
    s.spawnTransform = &at;
    s.spawnInterval = interval;
    // Kept inactive so a test can change fields before OnEnable starts the countdown.
    root->SetActive(false);
    spawnerObject = &t->AddToScene(std::move(root));
    spawner = spawnerObject->GetComponent<ObjectSpawner>();
  }
  size_t Count() { return t.rt().FindObjectsOfType<SpawnedThing>().size(); }
  engine::testing::TestRuntime t;
  engine::Object* spawnerObject = nullptr;
  ObjectSpawner* spawner = nullptr;
};

TEST(ObjectSpawner, FirstSpawnComesOneIntervalAfterEnablingThenEveryInterval) {
  SpawnWorld w(0.125f, 0.5f);
  w.t.Frames(10);  // inactive: nothing
  w.spawnerObject->SetActive(true);
  w.t.Frames(4);  // 0.5 s counted down
  EXPECT_EQ(w.Count(), 0u);
  // The countdown is tested before it is reduced, so the spawn comes on the fifth frame and not
  // the fourth.
  w.t.Frame();
  ASSERT_EQ(w.Count(), 1u);
  const engine::Transform& spawned = w.t.rt().FindObjectsOfType<SpawnedThing>()[0]->GetTransform();
  EXPECT_NEAR(spawned.Position().y, 2, 1e-5f);
  EXPECT_NEAR(spawned.EulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(spawned.LocalScale().x, 2, 1e-5f);
  w.t.Frames(4);
  EXPECT_EQ(w.Count(), 2u);
  w.t.Frames(16);
  // Spawns fall on frames 5, 9, 13, 17, 21 and 25 after activation.
  EXPECT_EQ(w.Count(), 6u);
}

TEST(ObjectSpawner, NeverSpawnsTwiceInOneFrame) {
  // Both intervals are shorter than the 0.25 s frame, so the countdown never gets above zero again
  // and each frame owes a spawn.
  for (float interval : {0.05f, 0.0f}) {
    SpawnWorld w(0.25f, interval);
    w.spawnerObject->SetActive(true);
    w.t.Frame();
    // An interval of 0 spawns on the very first frame, while 0.05 has to count down first, so the
    // starting count differs.
    const size_t before = w.Count();
    for (int i = 1; i <= 8; ++i) {
      w.t.Frame();
      EXPECT_EQ(w.Count(), before + static_cast<size_t>(i)) << interval;
    }
  }
}

TEST(ObjectSpawner, DestroysSpawnedObjectsAfterTheirTime) {
  SpawnWorld w(0.125f, 0.5f);
  w.spawner->destroyEnabled = true;
  w.spawner->spawnedObjectsDestroyTime = 0.3f;
  w.spawnerObject->SetActive(true);
  // The fifth frame makes the copy; the second is not due until the ninth, after the last check.
  w.t.Frames(5);
  EXPECT_EQ(w.Count(), 1u);
  w.t.Frames(3);  // 0.375 s later
  EXPECT_EQ(w.Count(), 0u);
}

TEST(ObjectSpawner, MissingTemplateIsReportedOnce) {
  SpawnWorld w(0.25f, 0.25f);
  w.spawner->objectToSpawn = {};
  engine::Log::Clear();
  w.spawnerObject->SetActive(true);
  // The first frame counts down to 0 and the next five each try to spawn, yet only one error is
  // logged.
  w.t.Frames(6);
  EXPECT_EQ(engine::Log::Errors().size(), 1u);
  EXPECT_EQ(w.Count(), 0u);
}

}  // namespace
}  // namespace vorn
