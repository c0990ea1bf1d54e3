#pragma once
// Shared by the benchmarks that build a bare Bullet world beside the engine's.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

// A world as a hand-written Bullet program that knows its statics never move
// sets one up: steps refresh the bounds of what is awake only, as the
// engine's world does.
struct BareBulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  BareBulletWorld() { world.setForceUpdateAllAabbs(false); }

  // A static collision object as Bullet treats a mass-0 body: asleep, and in
  // the static group, which never meets itself or a kinematic body.
  void AddStatic(btCollisionObject& o) {
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o.setActivationState(ISLAND_SLEEPING);
  }
};

// What a world is doing: its awake objects and the contact points of its
// manifolds. Read alike from the engine's world and a bare one, so a bare
// baseline that does more (or less) work than the engine shows.
struct Census {
  int awake = 0;
  int contactPoints = 0;
};

inline Census Count(btCollisionWorld& world) {
  Census c;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    c.awake += objects[i]->isActive() ? 1 : 0;
  btDispatcher& d = *world.getDispatcher();
  for (int i = 0; i < d.getNumManifolds(); ++i)
    c.contactPoints += d.getManifoldByIndexInternal(i)->getNumContacts();
  return c;
}

// Two counts within 5 % of the larger one (both zero counts as alike).
inline bool Alike(double a, double b) {
  const double larger = a > b ? a : b;
  const double gap = a > b ? a - b : b - a;
  return gap <= 0.05 * larger;
}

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
