/*
 * Counts down in Update and copies the template to the marker's place when the countdown has run
 * out. OnEnable restarts a full interval, so switching off and on drops the time already counted.
 */
#include "world/ObjectSpawner.h"

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

void ObjectSpawner::OnEnable() {
  timeToNextSpawn = spawnInterval;
}

void ObjectSpawner::Update() {
  // Carried, not reset: the average spacing stays one interval, one spawn a frame at most.
  if (timeToNextSpawn <= 0) {
    // With an interval of 0.5, a countdown at -0.1 restarts at 0.4.
    timeToNextSpawn += spawnInterval;
    Spawn();
  }
  timeToNextSpawn -= GetRuntime().GetTime().deltaTime;
}

void ObjectSpawner::Spawn() {
  if (!objectToSpawn || !spawnTransform) {
    // The flag is never cleared, so a spawner reports once even if enabled again.
    if (!reportedMissing_) {
      engine::Log::Error("ObjectSpawner on '" + GetObject().Name() +
                         "' needs an object to spawn and a spawn transform");
    }
    reportedMissing_ = true;
    return;
  }
  engine::Runtime& rt = GetRuntime();
  const engine::Transform& at = spawnTransform->GetTransform();
  engine::Object& spawned = rt.Instantiate(*objectToSpawn, at.Position(), at.Rotation());
  // Instantiate is given only position and rotation, so the marker's local scale is copied
  // separately.
  spawned.GetTransform().SetLocalScale(at.LocalScale());
  if (destroyEnabled) rt.Destroy(spawned, spawnedObjectsDestroyTime);
}

}  // namespace vorn
