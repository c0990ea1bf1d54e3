/*
 * Gathers the colliders of the object and its whole subtree, inactive children included, and
 * destroys each one, leaving other components in place.
 */
#include "world/DestroyAllChildColliders.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void DestroyAllChildColliders::Awake() {
  engine::Runtime& rt = GetRuntime();
  for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>(true))
    rt.Destroy(*collider);
}

}  // namespace vorn
