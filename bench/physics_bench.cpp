// A level-like world (8 static triangle-mesh islands of 2,048 triangles, 60
// static boxes, 30 trigger boxes, one capsule character and K flying boxes)
// stepped through the engine (a runtime frame with one physics step: pushes,
// the Bullet step, write-back, contact diffing and callbacks) against the same
// world stepped with bare Bullet calls, in one run. Both run the same fixed
// number of steps from the same start, alternating step by step, so they see
// the same motion. Target: the engine's step within 1.25x of bare Bullet at
// every K. Also the character's overlap sphere and sphere cast against the
// same queries made with bare Bullet on the same world (target: 1.25x).

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/BareBullet.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/scene/Runtime.h"

namespace {

using engine::Vec3;

constexpr float kDt = 0.02f;
constexpr int kGrid = 32;  // 2·32² = 2,048 triangles per island
constexpr int kSteps = 250;

struct Island {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
};

Island MakeIsland() {
  Island m;
  for (int z = 0; z <= kGrid; ++z)
    for (int x = 0; x <= kGrid; ++x) {
      float fx = float(x) - kGrid / 2.0f, fz = float(z) - kGrid / 2.0f;
      m.vertices.push_back({fx, 0.4f * std::sin(fx * 0.7f) * std::cos(fz * 0.5f), fz});
    }
  for (int z = 0; z < kGrid; ++z)
    for (int x = 0; x < kGrid; ++x) {
      uint32_t i = uint32_t(z * (kGrid + 1) + x), r = kGrid + 1;
      m.indices.insert(m.indices.end(), {i, i + r, i + 1, i + 1, i + r, i + r + 1});
    }
  return m;
}

// Where everything goes, shared by both worlds.
struct Layout {
  std::vector<Vec3> islands, statics, triggers, boxes, velocities;
  Vec3 character{0, 2, 0};
};

Layout MakeLayout(int k) {
  engine::Random rnd;
  rnd.InitState(7);
  Layout l;
  for (int i = 0; i < 8; ++i)
    l.islands.push_back({float(i % 4) * 36.0f - 54, 0, float(i / 4) * 36.0f - 18});
  auto onIsland = [&](float y) {
    Vec3 c = l.islands[size_t(rnd.Range(0, 8))];
    return c + Vec3(rnd.Range(-14.0f, 14.0f), y, rnd.Range(-14.0f, 14.0f));
  };
  l.character = l.islands[0] + Vec3(0, 2, 0);
  for (int i = 0; i < 60; ++i)
    l.statics.push_back(onIsland(0.5f));
  for (int i = 0; i < 30; ++i)
    l.triggers.push_back(onIsland(1.5f));
  for (int i = 0; i < k; ++i) {
    l.boxes.push_back(onIsland(rnd.Range(3.0f, 30.0f)));
    l.velocities.push_back({rnd.Range(-6.0f, 6.0f), rnd.Range(0.0f, 8.0f), rnd.Range(-6.0f, 6.0f)});
  }
  return l;
}

// --- through the engine -------------------------------------------------------

struct EngineLevel {
  engine::Runtime rt;
  engine::PhysicsWorld* world = nullptr;

  EngineLevel(const Layout& l, const Island& island) {
    rt.GetTime().simulatedClock = true;
    world = &rt.AddModule<engine::PhysicsWorld>();
    world->SetGravity({0, -9.81f, 0});
    for (const Vec3& p : l.islands) {
      auto& o = rt.CreateObject("Island");
      o.GetTransform().SetPosition(p);
      o.AddComponent<engine::MeshCollider>(island.vertices, island.indices);
    }
    for (const Vec3& p : l.statics) {
      auto& o = rt.CreateObject("Rock");
      o.GetTransform().SetPosition(p);
      o.AddComponent<engine::BoxCollider>();
    }
    for (const Vec3& p : l.triggers) {
      auto& o = rt.CreateObject("Zone");
      o.GetTransform().SetPosition(p);
      auto& b = o.AddComponent<engine::BoxCollider>();
      b.isTrigger = true;
      b.size = Vec3(2);
    }
    auto& hero = rt.CreateObject("Hero");
    hero.GetTransform().SetPosition(l.character);
    hero.AddComponent<engine::CapsuleCollider>();
    hero.AddComponent<engine::Rigidbody>().constraints = engine::kFreezeRotation;
    for (size_t i = 0; i < l.boxes.size(); ++i) {
      auto& o = rt.CreateObject("Chunk");
      o.GetTransform().SetPosition(l.boxes[i]);
      o.AddComponent<engine::BoxCollider>().size = Vec3(0.5f);
      o.AddComponent<engine::Rigidbody>().SetVelocity(l.velocities[i]);
    }
    rt.Step(0);               // creation; no physics step yet
    world->SyncTransforms();  // shapes and bodies are built before the first step
  }
  void Step() { rt.Step(kDt); }
};

// --- bare Bullet --------------------------------------------------------------

struct BareLevel : bench::BareBulletWorld {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;

  static btTransform At(const Vec3& p) {
    return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
  }
  btCollisionObject& Static(btCollisionShape* s, const Vec3& p, int flags) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s);
    o->setWorldTransform(At(p));
    o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
    return *objects.back();
  }
  btRigidBody& Dynamic(btCollisionShape* s, const Vec3& p, float mass) {
    btVector3 inertia;
    s->calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, s, inertia));
    b->setWorldTransform(At(p));
    b->setSleepingThresholds(0.1f, 0.1f);  // as the engine's bodies
    world.addRigidBody(b.get());
    auto& ref = *b;
    objects.push_back(std::move(b));
    return ref;
  }

  BareLevel(const Layout& l, const Island& island) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const Vec3& v : island.vertices)
      meshVertices.insert(meshVertices.end(), {v.x, v.y, v.z});
    meshIndices.assign(island.indices.begin(), island.indices.end());
    for (const Vec3& p : l.islands) {
      // One mesh per island, as the engine builds them.
      auto arr = std::make_unique<btTriangleIndexVertexArray>(
          int(meshIndices.size() / 3), meshIndices.data(), 3 * sizeof(int),
          int(meshVertices.size() / 3), meshVertices.data(), 3 * sizeof(btScalar));
      shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(arr.get(), true, true));
      Static(shapes.back().get(), p, 0);
      meshArray = std::move(arr);
      keep.push_back(std::move(meshArray));
    }
    for (const Vec3& p : l.statics) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      Static(shapes.back().get(), p, 0);
    }
    for (const Vec3& p : l.triggers) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
      Static(shapes.back().get(), p, btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
    btRigidBody& hero = Dynamic(shapes.back().get(), l.character, 1);
    hero.setAngularFactor(0);
    for (size_t i = 0; i < l.boxes.size(); ++i) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
      btRigidBody& b = Dynamic(shapes.back().get(), l.boxes[i], 1);
      const Vec3& v = l.velocities[i];
      b.setLinearVelocity(btVector3(v.x, v.y, v.z));
      b.setDamping(0, 0.05f);
    }
  }
  ~BareLevel() { bench::RemoveAll(world, objects); }
  void Step() { world.stepSimulation(kDt, 0, kDt); }
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> keep;
};

// Both worlds stepped alternately, each step timed; reports each per-step
// cost and their ratio.
void BM_LevelStep(benchmark::State& state) {
  const int k = int(state.range(0));
  Island island = MakeIsland();
  Layout layout = MakeLayout(k);
  using Clock = std::chrono::steady_clock;
  Clock::duration engineTime{}, bareTime{};
  int steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<BareLevel>(layout, island);
    auto level = std::make_unique<EngineLevel>(layout, island);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      auto t0 = Clock::now();
      level->Step();
      auto t1 = Clock::now();
      bare->Step();
      auto t2 = Clock::now();
      engineTime += t1 - t0;
      bareTime += t2 - t1;
    }
    steps += kSteps;
    state.PauseTiming();
    level.reset();
    bare.reset();
    state.ResumeTiming();
  }
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / steps;
  };
  state.counters["engine_us"] = us(engineTime);
  state.counters["bare_us"] = us(bareTime);
  state.counters["ratio"] = us(engineTime) / us(bareTime);
}
BENCHMARK(BM_LevelStep)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The engine level and the bare one, stepped alike for 50 steps, so both hold
// the same poses; queries are made where the engine's character stands.
struct QueryWorlds {
  Island island = MakeIsland();
  Layout layout = MakeLayout(200);
  EngineLevel level{layout, island};
  BareLevel bare{layout, island};
  Vec3 hero;
  const btCollisionObject* bareHero = nullptr;
  QueryWorlds() {
    for (int i = 0; i < 50; ++i) {
      level.Step();
      bare.Step();
    }
    hero = level.rt.FindByName("Hero")->GetTransform().Position();
    // The bare character is the first dynamic body made.
    for (auto& o : bare.objects) {
      if (btRigidBody::upcast(o.get()) && !bareHero) bareHero = o.get();
    }
    // Bullet's bounds lag a step behind: both worlds start fresh.
    bare.world.updateAabbs();
    level.world->SyncTransforms();
  }
};

// Bare Bullet: every object touching the sphere.
struct BareOverlap : public btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::vector<const btCollisionObject*> found;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* a = w0->getCollisionObject();
    found.push_back(a == probe ? w1->getCollisionObject() : a);
    return 0;
  }
};

size_t BareOverlapSphere(btCollisionWorld& world, const Vec3& c, float r, BareOverlap& cb) {
  btSphereShape sphere(r);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(BareLevel::At(c));
  cb.probe = &probe;
  cb.found.clear();
  world.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end());
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  return cb.found.size();
}

// Bare Bullet: the character's cast, skipping its own body and triggers at
// the broadphase, as a hand-written character would.
struct BareSweep : public btCollisionWorld::ClosestConvexResultCallback {
  BareSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self(self) {}
  const btCollisionObject* self;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->hasContactResponse() &&
           ClosestConvexResultCallback::needsCollision(proxy);
  }
};

bool BareSphereCast(btCollisionWorld& world, const Vec3& from, float r, float distance,
                    const btCollisionObject* self) {
  btSphereShape sphere(r);
  btVector3 a(from.x, from.y, from.z), b(from.x, from.y - distance, from.z);
  BareSweep cb(a, b, self);
  world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), a),
                        btTransform(btQuaternion::getIdentity(), b), cb, 0);
  return cb.hasHit();
}

// Runs `engine` and `bare` alternately in batches, each timed; reports both
// per-call costs and their ratio.
template <class E, class B>
void Compare(benchmark::State& state, E engine, B bare) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 64;
  Clock::duration engineTime{}, bareTime{};
  int64_t calls = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i)
      engine();
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i)
      bare();
    auto t2 = Clock::now();
    engineTime += t1 - t0;
    bareTime += t2 - t1;
    calls += kBatch;
  }
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / double(calls);
  };
  state.counters["engine_us"] = us(engineTime);
  state.counters["bare_us"] = us(bareTime);
  state.counters["ratio"] = us(engineTime) / us(bareTime);
}

void BM_OverlapSphere(benchmark::State& state) {
  QueryWorlds q;
  std::vector<engine::Ref<engine::Collider>> hits;
  BareOverlap bareCb;
  size_t found = 0, bareFound = 0;
  Compare(
      state, [&] { found = q.level.world->OverlapSphere(q.hero, 3.0f, hits); },
      [&] { bareFound = BareOverlapSphere(q.bare.world, q.hero, 3.0f, bareCb); });
  state.counters["found"] = double(found);
  state.counters["bare_found"] = double(bareFound);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_SphereCast(benchmark::State& state) {
  QueryWorlds q;
  bool hit = false, bareHit = false;
  Compare(
      state,
      [&] {
        hit = q.level.world->SphereCast(q.hero, 0.3f, {0, -1, 0}, 10).has_value();
      },
      [&] { bareHit = BareSphereCast(q.bare.world, q.hero, 0.3f, 10, q.bareHero); });
  state.counters["hit"] = hit ? 1 : 0;
  state.counters["bare_hit"] = bareHit ? 1 : 0;
}
BENCHMARK(BM_SphereCast)->Unit(benchmark::kMicrosecond);

// A character's step: one overlap and one cast after each physics step, so
// every first query pays for what the step moved.
void BM_QueriesAfterStep(benchmark::State& state) {
  QueryWorlds q;
  std::vector<engine::Ref<engine::Collider>> hits;
  for (auto _ : state) {
    state.PauseTiming();
    q.level.Step();
    state.ResumeTiming();
    q.level.world->OverlapSphere(q.hero, 0.6f, hits);
    benchmark::DoNotOptimize(q.level.world->SphereCast(q.hero, 0.3f, {0, -1, 0}, 10));
  }
}
BENCHMARK(BM_QueriesAfterStep)->Unit(benchmark::kMicrosecond);

// The sync every query starts with, when nothing changed since the last one.
void BM_SyncUnchanged(benchmark::State& state) {
  QueryWorlds q;
  for (auto _ : state)
    q.level.world->SyncTransforms();
}
BENCHMARK(BM_SyncUnchanged);

}  // namespace

BENCHMARK_MAIN();
