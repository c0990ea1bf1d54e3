#pragma once
// What a collision callback receives: the other collider, its body, where the
// two touched and how fast they met. Seen from the receiving object.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Object;

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};  // points from the other collider towards this object
  float separation = 0;
};

class Collision {
 public:
  Ref<Collider> collider;              // the other collider
  Ref<Rigidbody> rigidbody;            // the other collider's body, if any
  Vec3 relativeVelocity{0};            // this object's velocity minus the other's
  std::vector<ContactPoint> contacts;  // empty on exit

  // The other collider's object (nullptr once it is gone).
  Object* GetObject() const;
};

}  // namespace engine
