#pragma once
// Test support: the root every folder's test world builds on. A runtime with
// a simulated clock and a fixed frame time, the store in a temporary data
// folder (so nothing a test saves reaches the player's) and a physics world.
// Settings, scenes and content come on top: core/CoreTestWorld.h packages
// settings built in code, testing/ShippedContent.h installs the shipped
// content; the content folder itself is engine/testing/SourceTree.h.

#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestRuntime.h"

namespace vorn::testing {

struct TestWorld {
  explicit TestWorld(float frameTime = 1.0f / 60.0f) : t(frameTime) {}

  engine::Runtime& rt() { return t.rt(); }
  engine::KeyValueStore& Store() { return persistence->Store(); }

  engine::TempFolder folder;
  engine::testing::TestRuntime t;
  engine::Persistence* persistence = &t->AddModule<engine::Persistence>(folder.Path());
  engine::PhysicsWorld* physics = &t->AddModule<engine::PhysicsWorld>();
};

}  // namespace vorn::testing
