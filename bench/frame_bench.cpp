// The cost of a shipped level in motion, headless, with the bot playing it
// from an empty data folder, in one run:
//   1. the first five levels are played through; each level's start counts
//      (objects, components, bodies) and its whole-frame cost (the runtime's
//      frame, game and physics; the bot's own reading of the scene is timed
//      apart) are printed, mean and 99th percentile, and the busiest level
//      (most components after generation) is picked;
//   2. the same run is played again up to that level's busiest moment (the
//      most awake moving bodies: pieces in flight, blocks flying to a
//      monetizer), where a bare Bullet world is built from the same shapes,
//      poses, masses and velocities, as a hand-written Bullet program builds
//      it: statics asleep in the static group, triggers on bodies as objects
//      of their own that follow them, no forced bounding-box refresh. From
//      there on every physics step of the game (every component's physics
//      step, the world step and contact delivery) is timed, and the bare
//      world is stepped once after it with bare calls that visit its contact
//      manifolds once, as any user of Bullet must. The bare world is driven
//      as the game drives its own (read untimed after the game's components
//      ran): bodies that joined or left, the bodies' poses and velocities the
//      game set, kinematic bodies and moved statics placed where the game put
//      them. Both worlds' awake objects and contact points are counted after
//      each step and must agree within 5 %, or the run fails.
// Targets: the physics part within 1.25x of bare Bullet (median step against
// median step; the means are printed beside it); the whole frame's mean under
// 1 ms.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "bench/BareBullet.h"
#include "engine/app/App.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiModule.h"
#include "testing/ShippedContent.h"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kLevels = 5;
constexpr float kFrameTime = 1.0f / 60.0f;
// Physics steps compared from the busy moment on.
constexpr int kComparedSteps = 300;

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// --- the physics part of the frame, between two probes -------------------------

// Runs first of every component's physics step: the part starts here.
class StepStartProbe : public engine::Component {
  ENGINE_COMPONENT(StepStartProbe)
 public:
  int ExecutionOrder() const override { return INT_MIN; }
  void FixedUpdate() override { *start = Clock::now(); }
  Clock::time_point* start = nullptr;
};

// The first module: the components' physics steps are done.
// What it reads for the bare world (`read`) is timed apart.
class ComponentsDoneProbe : public engine::RuntimeModule {
 public:
  void OnPhysicsStep(engine::Runtime&, float) override {
    const Clock::time_point before = Clock::now();
    if (read) read();
    at = Clock::now();
    reading = at - before;
  }
  Clock::time_point at;
  Clock::duration reading{};
  std::function<void()> read;
};

// The last module: the world step and contact delivery are done.
class StepEndProbe : public engine::RuntimeModule {
 public:
  void OnPhysicsStep(engine::Runtime&, float) override {
    const Clock::time_point now = Clock::now();
    if (afterStep) afterStep(now - start - components->reading, now - components->at);
  }
  Clock::time_point start;
  const ComponentsDoneProbe* components = nullptr;
  // The whole physics part, and the world's share of it.
  std::function<void(Clock::duration, Clock::duration)> afterStep;
};

// --- counting the scene --------------------------------------------------------

int Bodies(const engine::Runtime& rt) {
  int n = 0;
  for (const engine::Rigidbody* b : rt.FindObjectsOfType<engine::Rigidbody>())
    n += b->IsActiveAndEnabled() ? 1 : 0;
  return n;
}

int AwakeMovingBodies(const engine::Runtime& rt) {
  int n = 0;
  for (const engine::Rigidbody* b : rt.FindObjectsOfType<engine::Rigidbody>()) {
    if (b->IsActiveAndEnabled() && !b->isKinematic && !b->IsSleeping()) ++n;
  }
  return n;
}

// --- the bare world ------------------------------------------------------------

btVector3 Bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}

btTransform Pose(const engine::Transform& t, const Vec3& offset = Vec3(0)) {
  const engine::Quat q = t.Rotation();
  const Vec3 at = t.TransformPoint(offset);
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(at));
}

// Bullet's per-step damping for the engine's drag, 1 / (1 + drag·dt).
btScalar Damping(float drag, float dt) {
  if (drag <= 0) return 0;
  return static_cast<btScalar>(1.0 - std::pow(1.0 / (1.0 + double(drag) * dt), 1.0 / dt));
}

struct BareWorld : bench::BareBulletWorld {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::vector<btScalar>> meshVertices;
  std::vector<std::vector<int>> meshIndices;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  int dynamicBodies = 0, staticObjects = 0, triggers = 0;
  int64_t contactsSeen = 0;

  ~BareWorld() { bench::RemoveAll(world, objects); }

  // The collider's shape at its object's world scale, around the origin.
  btCollisionShape* Shape(const engine::Collider& c, bool dynamic) {
    const Vec3 s = glm::abs(c.GetTransform().LossyScale());
    std::unique_ptr<btCollisionShape> shape;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
      shape = std::make_unique<btBoxShape>(Bt(box->size * s * 0.5f));
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
      shape = std::make_unique<btSphereShape>(sphere->radius * std::max({s.x, s.y, s.z}));
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
      const int axis = std::clamp(capsule->direction, 0, 2);
      const float along = s[axis];
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = capsule->radius * across;
      const float h = std::max(capsule->height * along - 2 * r, 0.0f);
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
      if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, h);
      if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, h);
    } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c)) {
      if (mesh->Indices().size() < 3) return nullptr;
      if (dynamic || mesh->convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : mesh->Positions())
          hull->addPoint(Bt(p * s), false);
        hull->recalcLocalAabb();
        shape = std::move(hull);
      } else {
        auto& v = meshVertices.emplace_back();
        for (const Vec3& p : mesh->Positions())
          v.insert(v.end(), {p.x * s.x, p.y * s.y, p.z * s.z});
        auto& i = meshIndices.emplace_back(mesh->Indices().begin(), mesh->Indices().end());
        meshes.push_back(std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(i.size() / 3), i.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(v.size() / 3), v.data(), 3 * static_cast<int>(sizeof(btScalar))));
        shape = std::make_unique<btBvhTriangleMeshShape>(meshes.back().get(), true, true);
      }
    }
    if (!shape) return nullptr;
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }

  // A static collider the game moves (awake in the game's world) is moved
  // here too, to where the game put it, each step.
  struct Moved {
    engine::Ref<engine::Collider> game;
    btCollisionObject* object;
  };
  std::vector<Moved> moved;

  void AddStatic(const engine::Collider& c, bool movedByGame) {
    btCollisionShape* shape = Shape(c, false);
    if (!shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(Pose(c.GetTransform(), c.center));
    if (c.isTrigger) o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    BareBulletWorld::AddStatic(*o);
    if (movedByGame) {
      o->setActivationState(ACTIVE_TAG);
      moved.push_back({engine::Ref<engine::Collider>(const_cast<engine::Collider*>(&c)), o.get()});
    }
    objects.push_back(std::move(o));
    ++(c.isTrigger ? triggers : staticObjects);
  }

  // A trigger on a body, where the body's pose puts it.
  struct Follower {
    btCollisionObject* object;
    const btRigidBody* body;
    btTransform offset;
  };
  std::vector<Follower> followers;
  // Kinematic bodies are moved by the game: the bare world is told where to.
  struct Kinematic {
    engine::Ref<engine::Rigidbody> game;
    btRigidBody* body;
  };
  std::vector<Kinematic> kinematics;
  // Dynamic bodies are driven by the game too (thrown, pulled, woken): each
  // step starts from the state the game's components left them in, read
  // after they ran.
  struct Driven {
    engine::Ref<engine::Rigidbody> game;
    btRigidBody* body;
    btTransform pose;
    btVector3 velocity, angularVelocity;
    bool awake;
    bool simulated = true;  // in the game's Bullet world (here: in this one)
    bool added = true;
  };
  std::vector<Driven> driven;
  std::vector<const void*> known;  // the game's bodies this world holds
  // Bodies that joined the game's world since the last step join this one
  // too (built here, untimed).
  void JoinNewBodies(engine::Runtime& rt, const btCollisionObjectArray& objects, float dt) {
    for (int i = 0; i < objects.size(); ++i) {
      if (!btRigidBody::upcast(objects[i])) continue;
      const auto* b = static_cast<const engine::Rigidbody*>(objects[i]->getUserPointer());
      if (std::find(known.begin(), known.end(), b) != known.end()) continue;
      std::vector<const engine::Collider*> colliders;
      rt.ForEachOfType<engine::Collider>([&](const engine::Collider& c) {
        if (c.IsActiveAndEnabled() && c.InSimulation() && c.AttachedRigidbody() == b)
          colliders.push_back(&c);
      });
      AddBody(*b, colliders, dt);
    }
  }
  void ReadGame(engine::Runtime& rt, btCollisionWorld& game, float dt) {
    const btCollisionObjectArray& objects = game.getCollisionObjectArray();
    JoinNewBodies(rt, objects, dt);
    for (Driven& d : driven) {
      const engine::Rigidbody* b = d.game.Get();
      d.simulated = false;
      if (!b) continue;
      for (int i = 0; i < objects.size() && !d.simulated; ++i)
        d.simulated = btRigidBody::upcast(objects[i]) && objects[i]->getUserPointer() == b;
      d.pose = Pose(b->GetTransform());
      d.velocity = Bt(b->Velocity());
      d.angularVelocity = Bt(b->AngularVelocity());
      d.awake = !b->IsSleeping();
    }
  }

  // A body with its solid colliders as one compound, as the engine builds
  // them; its triggers follow it as objects of their own.
  void AddBody(const engine::Rigidbody& b, const std::vector<const engine::Collider*>& colliders,
               float dt) {
    known.push_back(&b);
    const btTransform pose = Pose(b.GetTransform());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
    std::vector<const engine::Collider*> carried;
    for (const engine::Collider* c : colliders) {
      if (c->isTrigger) {
        carried.push_back(c);
        continue;
      }
      btCollisionShape* shape = Shape(*c, !b.isKinematic);
      if (shape)
        compound->addChildShape(pose.inverse() * Pose(c->GetTransform(), c->center), shape);
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, compound.get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(pose);
    body->setSleepingThresholds(0.1f, 0.1f);
    if (b.isKinematic) {
      kinematics.push_back(
          {engine::Ref<engine::Rigidbody>(const_cast<engine::Rigidbody*>(&b)), body.get()});
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      const float mass = std::max(b.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
      if ((b.constraints & engine::kFreezeRotation) == engine::kFreezeRotation)
        inertia = btVector3(0, 0, 0);
      body->setMassProps(mass, inertia);
      body->setLinearFactor(btVector3(b.constraints & engine::kFreezePositionX ? 0 : 1,
                                      b.constraints & engine::kFreezePositionY ? 0 : 1,
                                      b.constraints & engine::kFreezePositionZ ? 0 : 1));
      body->setAngularFactor(btVector3(b.constraints & engine::kFreezeRotationX ? 0 : 1,
                                       b.constraints & engine::kFreezeRotationY ? 0 : 1,
                                       b.constraints & engine::kFreezeRotationZ ? 0 : 1));
      body->setDamping(Damping(b.drag, dt), Damping(b.angularDrag, dt));
      body->setLinearVelocity(Bt(b.Velocity()));
      body->setAngularVelocity(Bt(b.AngularVelocity()));
      ++dynamicBodies;
      driven.push_back({engine::Ref<engine::Rigidbody>(const_cast<engine::Rigidbody*>(&b)),
                        body.get(), pose, btVector3(0, 0, 0), btVector3(0, 0, 0), false});
    }
    shapes.push_back(std::move(compound));
    world.addRigidBody(body.get());
    body->setGravity(b.useGravity && !b.isKinematic ? btVector3(0, -9.81f, 0) : btVector3(0, 0, 0));
    if (!b.isKinematic && b.IsSleeping()) body->setActivationState(ISLAND_SLEEPING);
    for (const engine::Collider* c : carried) {
      btCollisionShape* shape = Shape(*c, false);
      if (!shape) continue;
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      const btTransform at = Pose(c->GetTransform(), c->center);
      o->setWorldTransform(at);
      AddFollower(*o, *body);
      followers.push_back({o.get(), body.get(), pose.inverse() * at});
      ++triggers;
      objects.push_back(std::move(o));
    }
    objects.push_back(std::move(body));
  }

  BareWorld(engine::Runtime& rt, float dt) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // The game's static colliders that are awake: the game has moved them.
    std::vector<const void*> awake;
    const btCollisionObjectArray& game =
        rt.GetModule<engine::PhysicsWorld>()->BulletWorld().getCollisionObjectArray();
    for (int i = 0; i < game.size(); ++i) {
      if (!btRigidBody::upcast(game[i]) && game[i]->isStaticObject() && game[i]->isActive())
        awake.push_back(game[i]->getUserPointer());
    }
    std::vector<std::pair<const engine::Rigidbody*, std::vector<const engine::Collider*>>> bodies;
    for (const engine::Collider* c : rt.FindObjectsOfType<engine::Collider>()) {
      if (!c->IsActiveAndEnabled() || !c->InSimulation()) continue;
      const engine::Rigidbody* b = c->AttachedRigidbody();
      if (!b) {
        AddStatic(*c, std::find(awake.begin(), awake.end(), c) != awake.end());
        continue;
      }
      auto it =
          std::find_if(bodies.begin(), bodies.end(), [b](const auto& e) { return e.first == b; });
      if (it == bodies.end()) {
        bodies.push_back({b, {}});
        it = bodies.end() - 1;
      }
      it->second.push_back(c);
    }
    // Bodies without a collider of their own still fall.
    for (const engine::Rigidbody* b : rt.FindObjectsOfType<engine::Rigidbody>()) {
      if (!b->IsActiveAndEnabled()) continue;
      if (std::none_of(bodies.begin(), bodies.end(), [b](const auto& e) { return e.first == b; }))
        bodies.push_back({b, {}});
    }
    for (const auto& [b, colliders] : bodies)
      AddBody(*b, colliders, dt);
    // One step with every body awake, untimed: bodies the game left asleep
    // on something keep the contact points they fell asleep with, as there.
    for (const Driven& d : driven) {
      if (!d.body->isActive()) d.body->activate(true);
    }
    world.stepSimulation(dt, 0, dt);
    for (const Driven& d : driven) {
      const engine::Rigidbody* b = d.game.Get();
      d.body->setWorldTransform(Pose(b->GetTransform()));
      d.body->setLinearVelocity(Bt(b->Velocity()));
      d.body->setAngularVelocity(Bt(b->AngularVelocity()));
      if (b->IsSleeping()) d.body->setActivationState(ISLAND_SLEEPING);
    }
  }

  void Step(float dt) {
    for (const Moved& m : moved) {
      const engine::Collider* c = m.game.Get();
      if (!c) continue;
      m.object->setWorldTransform(Pose(c->GetTransform(), c->center));
      world.updateSingleAabb(m.object);
    }
    for (Driven& d : driven) {
      // Bodies leave and join the game's world (destroyed, rebuilt).
      if (d.simulated != d.added) {
        if (d.simulated) {
          world.addRigidBody(d.body);
        } else {
          world.removeRigidBody(d.body);
        }
        d.added = d.simulated;
      }
      if (!d.simulated) continue;
      // A body the game placed or pushed is woken, as the game's world wakes it.
      const bool placed = !(d.body->getWorldTransform() == d.pose) ||
                          d.body->getLinearVelocity() != d.velocity ||
                          d.body->getAngularVelocity() != d.angularVelocity;
      d.body->setWorldTransform(d.pose);
      d.body->setInterpolationWorldTransform(d.pose);
      d.body->setLinearVelocity(d.velocity);
      d.body->setAngularVelocity(d.angularVelocity);
      // Woken as the game woke it; an awake body keeps counting towards sleep.
      if (d.awake && (placed || !d.body->isActive())) {
        d.body->activate(true);
      } else if (!d.awake && d.body->isActive()) {
        d.body->setActivationState(ISLAND_SLEEPING);
      }
    }
    for (const Kinematic& k : kinematics) {
      if (const engine::Rigidbody* b = k.game.Get())
        k.body->setWorldTransform(Pose(b->GetTransform()));
    }
    // Triggers on moving bodies are placed where their bodies went.
    for (const Follower& f : followers) {
      if (f.body->isActive()) f.object->setWorldTransform(f.body->getWorldTransform() * f.offset);
    }
    world.stepSimulation(dt, 0, dt);
    // What contact delivery reads: every manifold and its points, once.
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      contactsSeen += m->getNumContacts() + (m->getBody0() != m->getBody1() ? 1 : 0);
    }
  }
};

// --- a run of the game ---------------------------------------------------------

struct LevelFrames {
  int level = 0;
  size_t objects = 0, components = 0;
  int bodies = 0;
  std::vector<double> frameUs;
  double botUs = 0;
  int busiestFrame = -1;  // frames since the level started
  int busiestBodies = -1;
};

struct Game {
  engine::TempFolder data{"vorn-frame-bench"};
  engine::testing::TestRuntime t;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> log{std::tmpfile(), &std::fclose};
  std::unique_ptr<vorn::AutoplaySession> session;
  StepEndProbe* end = nullptr;
  engine::Ref<StepStartProbe> start;

  explicit Game(int levels) {
    const auto& components = t->AddModule<ComponentsDoneProbe>();
    t->AddModule<engine::PhysicsWorld>();
    t->AddModule<engine::UiModule>();
    t->AddModule<engine::ParticleModule>();
    t->AddModule<engine::Persistence>(data.Path());
    end = &t->AddModule<StepEndProbe>();
    end->components = &components;
    vorn::testing::InstallShippedContent(t.rt());
    t->LoadSceneNow(0);
    t->GetTime().simulatedClock = true;
    session = std::make_unique<vorn::AutoplaySession>(levels, log.get());
  }
  // The start probe lives in the scene: a new level's scene needs a new one.
  void KeepProbe() {
    if (start) return;
    auto& probe = t->CreateObject("FrameBenchProbe").AddComponent<StepStartProbe>();
    probe.start = &end->start;
    start = &probe;
  }
  int Level() const { return session->Level(); }
};

std::vector<LevelFrames> PlayThrough() {
  Game game(kLevels);
  std::vector<LevelFrames> levels;
  int lastLevel = -1, frame = 0;
  while (!game.t->QuitRequested() && !game.session->Done()) {
    game.KeepProbe();
    const auto t0 = Clock::now();
    game.session->BeforeFrame(game.t.rt());
    const auto t1 = Clock::now();
    if (game.Level() != lastLevel && game.session->InLevel()) {
      lastLevel = game.Level();
      LevelFrames l;
      l.level = lastLevel;
      l.objects = game.t->ObjectCount();
      l.components = game.t->ComponentCount();
      l.bodies = Bodies(game.t.rt());
      levels.push_back(l);
      frame = 0;
    }
    game.t->Step(kFrameTime);
    const auto t2 = Clock::now();
    if (levels.empty()) continue;
    LevelFrames& l = levels.back();
    l.frameUs.push_back(Microseconds(t2 - t1));
    l.botUs += Microseconds(t1 - t0);
    const int awake = AwakeMovingBodies(game.t.rt());
    if (awake > l.busiestBodies) {
      l.busiestBodies = awake;
      l.busiestFrame = frame;
    }
    ++frame;
  }
  return levels;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Plays the same run again to `busy`'s busiest frame and compares from there.
// False when the bare world is not doing the game's work.
bool ComparePhysics(const LevelFrames& busy) {
  Game game(busy.level);
  int frame = -1;
  while (!game.t->QuitRequested() && !game.session->Done()) {
    game.KeepProbe();
    game.session->BeforeFrame(game.t.rt());
    if (game.session->InLevel() && game.Level() == busy.level) ++frame;
    if (frame == busy.busiestFrame) break;
    game.t->Step(kFrameTime);
  }
  const float dt = game.t->GetTime().fixedDeltaTime;
  BareWorld bare(game.t.rt(), dt);
  std::printf("busy moment: level %d, %.1f s in: %d awake moving bodies\n", busy.level,
              busy.busiestFrame * kFrameTime, AwakeMovingBodies(game.t.rt()));
  std::printf("bare world: %d dynamic bodies, %d static colliders, %d triggers\n",
              bare.dynamicBodies, bare.staticObjects, bare.triggers);
  // Per step, so a step the machine interrupted (another process, a page
  // fault) weighs no more than any other: the ratio is taken on medians.
  std::vector<double> engineUs, worldUs, bareUs;
  int steps = 0;
  btCollisionWorld& engineWorld = game.t->GetModule<engine::PhysicsWorld>()->BulletWorld();
  double engineAwake = 0, bareAwake = 0, engineContacts = 0, bareContacts = 0;
  auto* componentsDone = game.t->GetModule<ComponentsDoneProbe>();
  componentsDone->read = [&bare, &game, dt] {
    bare.ReadGame(game.t.rt(), game.t->GetModule<engine::PhysicsWorld>()->BulletWorld(), dt);
  };
  game.end->afterStep = [&](Clock::duration engine, Clock::duration world) {
    engineUs.push_back(Microseconds(engine));
    worldUs.push_back(Microseconds(world));
    const auto b0 = Clock::now();
    bare.Step(dt);
    bareUs.push_back(Microseconds(Clock::now() - b0));
    const bench::Census e = bench::Count(engineWorld), b = bench::Count(bare.world);
    engineAwake += e.awake;
    bareAwake += b.awake;
    engineContacts += e.contactPoints;
    bareContacts += b.contactPoints;
    ++steps;
  };
  while (steps < kComparedSteps && !game.t->QuitRequested() && !game.session->Done()) {
    game.KeepProbe();
    game.session->BeforeFrame(game.t.rt());
    game.t->Step(kFrameTime);
  }
  game.end->afterStep = nullptr;
  componentsDone->read = nullptr;
  if (steps == 0) {
    std::printf("physics: no step compared\n");
    return false;
  }
  const double n = steps;
  std::printf(
      "per step: awake objects game %.1f, bare %.1f; contact points game %.1f, bare %.1f "
      "(alike within 5 %%)\n",
      engineAwake / n, bareAwake / n, engineContacts / n, bareContacts / n);
  const bool fair =
      bench::Alike(engineAwake, bareAwake) && bench::Alike(engineContacts, bareContacts);
  if (!fair) std::printf("frame_bench: the bare world does not do the game's work\n");
  const auto mean = [](const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  const double e = Percentile(engineUs, 0.5), b = Percentile(bareUs, 0.5);
  const double w = Percentile(worldUs, 0.5);
  std::printf(
      "physics part over %d steps, median per step: game %.1f us (components' physics steps "
      "%.1f, world step and contacts %.1f), bare Bullet %.1f us; ratio %.2f, world alone "
      "%.2f (target within 1.25); means: game %.1f us, bare Bullet %.1f us, ratio %.2f\n",
      steps, e, e - w, w, b, e / b, w / b, mean(engineUs), mean(bareUs),
      mean(engineUs) / mean(bareUs));
  return fair;
}

}  // namespace

int main() {
  const std::vector<LevelFrames> levels = PlayThrough();
  if (levels.empty()) {
    std::printf("frame_bench: the bot started no level\n");
    return 1;
  }
  const LevelFrames* busiest = &levels.front();
  for (const LevelFrames& l : levels) {
    const double mean = std::accumulate(l.frameUs.begin(), l.frameUs.end(), 0.0) /
                        static_cast<double>(std::max<size_t>(l.frameUs.size(), 1));
    std::printf(
        "level %d: %zu objects, %zu components, %d bodies; %zu frames: mean %.1f us, "
        "p99 %.1f us per frame; bot %.1f us per frame\n",
        l.level, l.objects, l.components, l.bodies, l.frameUs.size(), mean,
        Percentile(l.frameUs, 0.99),
        l.botUs / static_cast<double>(std::max<size_t>(l.frameUs.size(), 1)));
    if (l.components > busiest->components) busiest = &l;
  }
  std::printf("busiest level: %d\n", busiest->level);
  return ComparePhysics(*busiest) ? 0 : 1;
}
