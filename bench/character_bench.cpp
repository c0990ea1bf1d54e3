// The character's physics step (the collection search with its overlap query,
// the choice between selling, printing and collecting, oxygen, steering, the
// ground test's sphere cast, the speed cap and the facing) standing on the
// shipped first level among 100 dissolvable objects' colliders, against the
// two queries it makes done with bare Bullet calls on the same world (a
// contactTest with the pickup sphere, a convexSweepTest with the ground-test
// sphere), alternating call by call in one run. The bare queries filter as
// the character's do, before the narrow phase: the overlap sees sources with
// pieces left, the cast neither triggers nor the character's own capsule.
// Reports both costs in microseconds and their ratio. Target: within 1.25x.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "character/PlayerCharacter.h"
#include "character/PlayerCharacterRig.h"
#include "core/GameEvents.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/DissolvableObjectSingleMesh.h"
#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/SourceTree.h"
#include "flow/GameState.h"
#include "level/LevelTestWorld.h"
#include "testing/ShippedContent.h"

namespace {

using engine::Vec3;
using vorn::testing::LevelTestWorld;

constexpr int kDissolvables = 100;

// The engine's collider behind a Bullet object that is not a body.
const engine::Collider* ColliderOf(const btCollisionObject* o) {
  if (btRigidBody::upcast(o)) return nullptr;
  return static_cast<const engine::Collider*>(o->getUserPointer());
}

// The pickup overlap as the character filters it, at the broadphase: the
// pickup layer, sources with pieces left.
struct Collect : btCollisionWorld::ContactResultCallback {
  std::vector<const btCollisionObject*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const engine::Collider* c = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!c || c->GetObject().Layer() != 0) return false;
    const auto* mesh = c->GetObject().GetComponent<vorn::DissolvableObjectSingleMesh>();
    const vorn::DissolvableObject* owner = mesh ? mesh->OwningDissolvableObject() : nullptr;
    return owner && owner->NumberOfChunksLeft() > 0 && !owner->IsGrowing();
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    found.push_back(b->getCollisionObject());
    (void)a;
    return 0;
  }
};

// The ground cast as the character asks it: triggers ignored, and not its
// own capsule, which it starts inside.
struct Ground : btCollisionWorld::ClosestConvexResultCallback {
  Ground(const btVector3& from, const btVector3& to, const void* own)
      : ClosestConvexResultCallback(from, to), self(own) {}
  const void* self;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserPointer() == self || !o->hasContactResponse()) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
};

struct CharacterLevel {
  CharacterLevel() {
    auto provider = std::make_shared<engine::ContentProvider>(
        vorn::testing::ShippedTypes(), engine::testing::ContentRoot(), w.t->GetResources());
    w.t->GetResources().SetProvider(provider);
    auto shipped = w.t->GetResources().Load<vorn::GameSettings>("settings/GameSettings.json");
    if (!shipped) return;
    w.settings->levels = shipped->levels;
    w.settings->pickupRadius = shipped->pickupRadius;
    w.settings->playerMaxRunSpeed = shipped->playerMaxRunSpeed;
    w.settings->startingNumberOfBlocksInBackpack = shipped->startingNumberOfBlocksInBackpack;
    w.settings->blockMonetizeMaxInterval = shipped->blockMonetizeMaxInterval;
    w.settings->pickupTurnSpeed = shipped->pickupTurnSpeed;
    w.settings->oxygenLossPerSecond = shipped->oxygenLossPerSecond;
    w.Generate(1);

    w.t->CreateObject("Events").AddComponent<vorn::GameEvents>();
    const engine::Transform* start = vorn::StartSegment::SceneInstance()->PlayerStartTransform();
    engine::Object& hero = w.t->AddToScene(vorn::PlayerCharacterRig::Create(start->Position()));
    character = hero.GetComponent<vorn::PlayerCharacter>();
    character->SetEnabled(true);

    // A grove around the start: trees and rocks with pieces left.
    const Vec3 at = start->Position();
    for (int i = 0; i < kDissolvables; ++i) {
      const float angle = float(i) * 0.61f;
      const float distance = 1.0f + float(i % 10) * 0.45f;
      vorn::DissolvableObjectRig::Options tree;
      tree.colliderRadius = 0.3f;
      w.t->AddToScene(vorn::DissolvableObjectRig::Create(
          at + Vec3(std::cos(angle) * distance, 0, std::sin(angle) * distance), tree));
    }
    w.t.SetFrameTime(0.02f);
    w.t.Frames(30);  // started, settled on the ground
    engine::Log::Clear();
  }

  // Runtime::Current() and the step length, as inside a physics step.
  void CharacterStep() {
    w.t->GetTime().deltaTime = w.t->GetTime().fixedDeltaTime;
    character->FixedUpdate();
  }

  void BareQueries() {
    btCollisionWorld& world = w.t->GetModule<engine::PhysicsWorld>()->BulletWorld();
    const Vec3 p = character->GetTransform().Position();
    btCollisionObject probe;
    probe.setCollisionShape(&pickup);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    Collect near;
    world.contactTest(&probe, near);
    benchmark::DoNotOptimize(near.found.data());
    const btTransform from(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    const float down = vorn::PlayerCharacter::kGroundTestDistance;
    const btTransform to(btQuaternion::getIdentity(), btVector3(p.x, p.y - down, p.z));
    Ground ground(from.getOrigin(), to.getOrigin(), character->CharacterRigidbody());
    world.convexSweepTest(&feet, from, to, ground);
    benchmark::DoNotOptimize(ground.hasHit());
    found += static_cast<int64_t>(near.found.size());
  }

  LevelTestWorld w;
  vorn::PlayerCharacter* character = nullptr;
  btSphereShape pickup{2.5f};
  btSphereShape feet{vorn::PlayerCharacterRig::kRagdollRootRadius};
  int64_t found = 0;  // the bare overlap's contacts, all calls
};

void BM_CharacterStepAgainstBareQueries(benchmark::State& state) {
  CharacterLevel level;
  if (!level.character) {
    state.SkipWithError("no shipped content");
    return;
  }
  level.pickup.setUnscaledRadius(level.w.settings->pickupRadius);
  level.feet.setUnscaledRadius(level.character->characterBounds.extents.z);
  using Clock = std::chrono::steady_clock;
  Clock::duration characterTime{}, bareTime{};
  int64_t calls = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    level.CharacterStep();
    auto t1 = Clock::now();
    level.BareQueries();
    auto t2 = Clock::now();
    characterTime += t1 - t0;
    bareTime += t2 - t1;
    ++calls;
  }
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / double(calls);
  };
  state.counters["character_us"] = us(characterTime);
  state.counters["bare_us"] = us(bareTime);
  state.counters["ratio"] = us(characterTime) / us(bareTime);
  state.counters["bare_contacts"] = double(level.found) / double(calls);
}
BENCHMARK(BM_CharacterStepAgainstBareQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
