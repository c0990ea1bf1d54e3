#pragma once
// Shared by the benchmarks that build a bare Bullet world beside the engine's.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

// A world as a hand-written Bullet program sets one up.
struct BareBulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// Takes every object out of the world before the objects go.
inline void RemoveAll(btDiscreteDynamicsWorld& world,
                      const std::vector<std::unique_ptr<btCollisionObject>>& objects) {
  for (const auto& o : objects) {
    if (auto* b = btRigidBody::upcast(o.get())) {
      world.removeRigidBody(b);
    } else {
      world.removeCollisionObject(o.get());
    }
  }
}

}  // namespace bench
