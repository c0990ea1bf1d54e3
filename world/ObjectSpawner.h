#pragma once
// Spawns copies of a template at a marker, one interval apart on average,
// optionally destroying each copy a set time after it appears.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class ObjectSpawner : public engine::Component {
  ENGINE_COMPONENT(ObjectSpawner)

 public:
  engine::Ref<engine::Object> objectToSpawn;
  engine::Ref<engine::Object> spawnTransform;
  float spawnInterval = 1;
  bool destroyEnabled = false;
  float spawnedObjectsDestroyTime = 0;

  float timeToNextSpawn = 0;

  void OnEnable() override;
  void Update() override;

 private:
  void Spawn();
  bool reportedMissing_ = false;
};

}  // namespace vorn
