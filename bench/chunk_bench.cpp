// A storm of flying chunks: 400 trees of 8 pieces stand around the one
// character, out of its own reach, and every frame the harness asks them in
// turn for pieces for that character (RemoveChunkIfNeeded) until 100 or 500
// pieces are in the air. After a warm-up every piece has flown once and keeps
// its body, as in play. A runtime frame is measured whole (the detaching, the
// chunks' throw, flight and arrival, the trees' regrowth, the physics step)
// and in its physics part (every module's physics step after the last
// FixedUpdate: pushes, the Bullet step, write-back). Against it, a bare
// Bullet world holding the same bodies (the floor, the trees' colliders, the
// character's capsule and one body per piece with a body in the engine's
// world, each with the engine's empty shape and meeting nothing; the statics
// asleep, as Bullet keeps a mass-0 body) replays what
// the engine did to its pieces frame by frame: joining and leaving the world,
// thrown with the engine's velocities, pulled by the extra gravity, placed on
// their flight path, stepped, read back. Both alternate frame by frame in one
// run. Both worlds' awake objects and contact points are counted after each
// frame and must agree within 5 %. Target: the engine's physics part within
// 1.25x of bare Bullet.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareBullet.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/DissolveChunk.h"
#include "economy/DissolveTestWorld.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kTrees = 400;
constexpr int kPiecesPerTree = 8;
constexpr float kExtraGravity = 4;

btVector3 Bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
btTransform Pose(const engine::Transform& t) {
  const engine::Quat q = t.Rotation();
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.Position()));
}

// Marks the start of the physics part: the last FixedUpdate of a step.
struct PhysicsStart : engine::Component {
  ENGINE_COMPONENT(PhysicsStart)
 public:
  int ExecutionOrder() const override { return 1 << 30; }
  void FixedUpdate() override { at = Clock::now(); }
  Clock::time_point at;
};

// Added after the physics world: its step ends the physics part.
struct PhysicsEnd : engine::RuntimeModule {
  void OnPhysicsStep(engine::Runtime&, float) override {
    if (start) spent += Clock::now() - start->at;
  }
  const PhysicsStart* start = nullptr;
  Clock::duration spent{};
};

struct Storm {
  explicit Storm(int inFlight) : wanted(inFlight) {
    w.t.SetFrameTime(w.t->GetTime().fixedDeltaTime);
    vorn::DissolvableObjectRig::Options o;
    o.pieces.clear();
    for (int i = 0; i < kPiecesPerTree; ++i)
      o.pieces.push_back({0, 0.2f + 0.25f * float(i), 0});
    o.totalResources = 1;
    o.minInterval = o.maxInterval = o.decreasePerChunk = 0;  // a piece on every call
    o.growBackTime = 0.8f;
    o.growBackScaleUpTime = 0.2f;
    o.extraGravity = kExtraGravity;
    o.colliderRadius = 0.3f;
    // Out of the character's own reach: only the harness detaches.
    for (int i = 0; i < kTrees; ++i) {
      const float angle = float(i) * 0.37f;
      const float distance = 4.0f + float(i % 16);
      engine::Object& root = w.t->AddToScene(vorn::DissolvableObjectRig::Create(
          {std::cos(angle) * distance, 0, std::sin(angle) * distance}, o));
      trees.push_back(root.GetComponent<vorn::DissolvableObject>());
    }
    w.events->onDissolveChunkCreated.innerEvent.AddListener([this] { ++flying; });
    w.events->onDissolveChunkDestroyed.innerEvent.AddListener([this] { --flying; });
    start = &w.t->CreateObject("Physics start").AddComponent<PhysicsStart>();
    end = &w.t->AddModule<PhysicsEnd>();
    end->start = start;
    bare = std::make_unique<Bare>(*this);
    // Up to a steady storm: every piece has flown once and keeps its body.
    for (int i = 0; i < 5000 && !EveryPieceHasFlown(); ++i)
      Frame();
    for (int i = 0; i < 100; ++i)
      Frame();
    engine::Log::Clear();
  }

  // The harness's detaching and one runtime frame (one physics step). Trees
  // are emptied in turn, one piece each per frame, so only the few being
  // emptied hold pieces in the world.
  void Frame() {
    for (int i = 0; flying < wanted && i < kTrees; ++i) {
      vorn::DissolvableObject& tree = *trees[(next + i) % kTrees];
      if (tree.IsGrowing() || tree.NumberOfChunksLeft() == 0) {
        if (i == 0) next = (next + 1) % kTrees;
        continue;
      }
      tree.RemoveChunkIfNeeded(*w.character);
    }
    w.t->Step(w.t->GetTime().fixedDeltaTime);
  }

  bool EveryPieceHasFlown() const {
    for (const vorn::DissolvableObject* tree : trees) {
      for (const auto& piece : tree->fracturedChunks) {
        if (!piece->GetComponent<engine::Rigidbody>()) return false;
      }
    }
    return true;
  }

  // The same bodies with bare Bullet calls: piece k of tree t is body
  // t * kPiecesPerTree + k, in the world while its engine piece is.
  struct Bare : bench::BareBulletWorld {
    explicit Bare(Storm& s) : storm(s) {
      world.setGravity(btVector3(0, -9.81f, 0));
      floor.setCollisionShape(&floorShape);
      floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
      AddStatic(floor);
      for (vorn::DissolvableObject* tree : s.trees) {
        auto& o = treeColliders.emplace_back(std::make_unique<btCollisionObject>());
        o->setCollisionShape(&treeShape);
        o->setWorldTransform(Pose(tree->singleMesh->GetTransform()));
        AddStatic(*o);
        for (const auto& piece : tree->fracturedChunks) {
          Piece& p = pieces.emplace_back();
          p.object = piece.Get();
          btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &empty,
                                                        btVector3(0.4f, 0.4f, 0.4f));
          p.body = std::make_unique<btRigidBody>(info);
          p.body->setSleepingThresholds(0.1f, 0.1f);
        }
      }
      const engine::Transform& hero = s.w.character->GetTransform();
      btVector3 inertia;
      characterShape.calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &characterShape, inertia);
      character = std::make_unique<btRigidBody>(info);
      character->setWorldTransform(Pose(hero));
      character->setAngularFactor(0);
      world.addRigidBody(character.get());
    }

    // What the engine did to its pieces in its last frame, as bare calls
    // (read outside the measured time).
    void Observe() {
      joins.clear();
      leaves.clear();
      throws.clear();
      placed.clear();
      pulled.clear();
      for (Piece& p : pieces) {
        // A piece has a body from its first flight on.
        const bool active =
            p.object->ActiveInHierarchy() && p.object->GetComponent<engine::Rigidbody>();
        if (active != p.inWorld) (active ? joins : leaves).push_back(&p);
        const auto* own = p.object->GetComponent<engine::Rigidbody>();
        p.asleep = own && own->IsSleeping();
        const auto* chunk = p.object->GetComponent<vorn::DissolveChunk>();
        const engine::Rigidbody* body = chunk ? chunk->chunkBody.Get() : nullptr;
        if (!body) {
          p.thrown = false;
          continue;
        }
        if (!p.thrown) {
          p.thrown = true;
          throws.push_back({&p, Bt(body->Velocity()), Bt(body->AngularVelocity())});
        }
        pulled.push_back(&p);
        if (chunk->timePassed > storm.w.settings->chunkExplodeTime)
          placed.push_back({&p, Pose(p.object->GetTransform())});
      }
    }

    void Frame() {
      for (Piece* p : leaves) {
        world.removeRigidBody(p->body.get());
        p->inWorld = false;
      }
      for (Piece* p : joins) {
        btRigidBody& b = *p->body;
        b.setWorldTransform(Pose(p->object->GetTransform()));
        b.setLinearFactor(btVector3(0, 0, 0));
        b.setAngularFactor(btVector3(0, 0, 0));
        // Without a collider a piece meets nothing: it joins no pair.
        world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, 0);
        b.setGravity(btVector3(0, 0, 0));
        p->inWorld = true;
      }
      for (const Throw& t : throws) {
        btRigidBody& b = *t.piece->body;
        b.setLinearFactor(btVector3(1, 1, 1));
        b.setAngularFactor(btVector3(1, 1, 1));
        b.setGravity(world.getGravity());
        b.setLinearVelocity(t.velocity);
        b.setAngularVelocity(t.spin);
        b.activate(true);
      }
      for (const Place& at : placed)
        at.piece->body->setWorldTransform(at.pose);
      for (Piece* p : pulled) {
        p->body->applyCentralForce(btVector3(0, -kExtraGravity, 0));
        p->body->activate(true);
      }
      // Asleep where the engine's piece is (between flights it rests): a
      // sleeping body costs the step nothing.
      for (Piece& p : pieces) {
        if (!p.inWorld || p.asleep == !p.body->isActive()) continue;
        if (p.asleep) {
          p.body->setActivationState(ISLAND_SLEEPING);
        } else {
          p.body->activate(true);
        }
      }
      world.stepSimulation(storm.w.t->GetTime().fixedDeltaTime, 0);
      readBack.clear();
      for (Piece* p : pulled)
        readBack.push_back(p->body->getWorldTransform());
      readBack.push_back(character->getWorldTransform());
      benchmark::DoNotOptimize(readBack.data());
    }

    struct Piece {
      engine::Object* object = nullptr;
      std::unique_ptr<btRigidBody> body;
      bool inWorld = false;
      bool thrown = false;
      bool asleep = false;  // the engine's piece, last frame
    };
    struct Throw {
      Piece* piece;
      btVector3 velocity, spin;
    };
    struct Place {
      Piece* piece;
      btTransform pose;
    };

    Storm& storm;
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btSphereShape treeShape{0.3f};
    btCapsuleShape characterShape{
        vorn::PlayerCharacterRig::kRadius,
        vorn::PlayerCharacterRig::kHeight - 2 * vorn::PlayerCharacterRig::kRadius};
    btCompoundShape empty{true, 0};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btCollisionObject>> treeColliders;
    std::unique_ptr<btRigidBody> character;
    std::vector<Piece> pieces;
    std::vector<Piece*> joins, leaves, pulled;
    std::vector<Throw> throws;
    std::vector<Place> placed;
    std::vector<btTransform> readBack;
  };

  ~Storm() {
    for (auto& p : bare->pieces) {
      if (p.inWorld) bare->world.removeRigidBody(p.body.get());
    }
    bare->world.removeRigidBody(bare->character.get());
    for (auto& o : bare->treeColliders)
      bare->world.removeCollisionObject(o.get());
    bare->world.removeCollisionObject(&bare->floor);
  }

  vorn::testing::CharacterTestWorld w{vorn::testing::DissolveSettings()};
  int wanted;
  int flying = 0;
  int next = 0;
  std::vector<vorn::DissolvableObject*> trees;
  PhysicsStart* start = nullptr;
  PhysicsEnd* end = nullptr;
  std::unique_ptr<Bare> bare;
};

void BM_ChunkStorm(benchmark::State& state) {
  Storm storm(static_cast<int>(state.range(0)));
  Clock::duration frameTime{}, bareTime{};
  const Clock::duration physicsBefore = storm.end->spent;
  int64_t frames = 0;
  double inFlight = 0;
  btCollisionWorld& engineWorld = storm.w.t->GetModule<engine::PhysicsWorld>()->BulletWorld();
  double engineAwake = 0, bareAwake = 0, engineContacts = 0, bareContacts = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    storm.Frame();
    const auto t1 = Clock::now();
    storm.bare->Observe();
    const auto t2 = Clock::now();
    storm.bare->Frame();
    const auto t3 = Clock::now();
    frameTime += t1 - t0;
    bareTime += t3 - t2;
    const bench::Census e = bench::Count(engineWorld), b = bench::Count(storm.bare->world);
    engineAwake += e.awake;
    bareAwake += b.awake;
    engineContacts += e.contactPoints;
    bareContacts += b.contactPoints;
    inFlight += storm.flying;
    ++frames;
  }
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / double(frames);
  };
  const double physics = us(storm.end->spent - physicsBefore);
  state.counters["in_flight"] = inFlight / double(frames);
  state.counters["frame_us"] = us(frameTime);
  state.counters["physics_us"] = physics;
  state.counters["bare_us"] = us(bareTime);
  state.counters["ratio"] = physics / us(bareTime);
  const double n = double(frames);
  state.counters["awake"] = engineAwake / n;
  state.counters["bare_awake"] = bareAwake / n;
  state.counters["contacts"] = engineContacts / n;
  state.counters["bare_contacts"] = bareContacts / n;
  if (!bench::Alike(engineAwake, bareAwake) || !bench::Alike(engineContacts, bareContacts)) {
    const std::string counts =
        "the bare world does not do the engine's work: awake " + std::to_string(engineAwake / n) +
        " against " + std::to_string(bareAwake / n) + ", contact points " +
        std::to_string(engineContacts / n) + " against " + std::to_string(bareContacts / n);
    state.SkipWithError(counts.c_str());
  }
  if (!engine::Log::Errors().empty()) state.SkipWithError(engine::Log::Errors().front().c_str());
}
BENCHMARK(BM_ChunkStorm)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
