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
  // the static group, which never meets itself or a kinematic body. A static
  // trigger meets bodies only (a kinematic one too), as the engine's do.
  void AddStatic(btCollisionObject& o) {
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    const bool trigger = !o.hasContactResponse();
    const int all = btBroadphaseProxy::AllFilter, sensor = btBroadphaseProxy::SensorTrigger;
    if (trigger) {
      world.addCollisionObject(&o, sensor, all ^ sensor);
    } else {
      world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                               all ^ btBroadphaseProxy::StaticFilter ^ sensor);
    }
    o.setActivationState(ISLAND_SLEEPING);
  }
  // A trigger carried by a body: its own object, moved with the body, always
  // awake, meeting everything but its body.
  void AddFollower(btCollisionObject& o, btCollisionObject& body) {
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setActivationState(DISABLE_DEACTIVATION);
    o.setIgnoreCollisionCheck(&body, true);
    body.setIgnoreCollisionCheck(&o, true);
    world.addCollisionObject(&o, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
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
  for (int i = 0; i < objects.size(); ++i) {
    c.awake += objects[i]->isActive() ? 1 : 0;
  }
  btDispatcher& d = *world.getDispatcher();
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    c.contactPoints += m->getNumContacts();
  }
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
