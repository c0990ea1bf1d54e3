#pragma once
// The result of a cast, and how casts treat trigger colliders.

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

enum class QueryTriggerInteraction {
  UseGlobal,  // the world's queriesHitTriggers
  Ignore,
  Collide,
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Ref<Collider> collider;
  Rigidbody* AttachedRigidbody() const;
};

}  // namespace engine
