/*
 * Rewrites the world rotation every Update, which cancels rotation inherited from parents.
 */
#include "world/TransformLock.h"

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

void TransformLock::Update() {
  GetTransform().SetRotation(engine::math::Identity());
}
