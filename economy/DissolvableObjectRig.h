#pragma once
// A dissolvable object built in code as the shipped templates author it: the
// root carries the DissolvableObject, an "Intact" child the mesh renderer and
// the solid collider the character's search finds, a "Pieces" child one empty
// object per piece at the given local positions. Tests and benchmarks use it.

#include <memory>
#include <vector>

#include "economy/DissolvableObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"

namespace vorn {

struct DissolvableObjectRig {
  struct Options {
    DissolvableObject::ResourceTypeEnum resourceType = DissolvableObject::ResourceTypeEnum::Wood;
    int totalResources = 1;
    // Local positions of the pieces, in child order.
    std::vector<engine::Vec3> pieces{{0, 0.5f, 0}};
    float growBackTime = 2;
    float growBackScaleUpTime = 0.5f;
    float minInterval = 0.05f;
    float maxInterval = 0.1f;
    float decreasePerChunk = 0.01f;
    engine::Vec3 minForces{-1, 2, -1};
    engine::Vec3 maxForces{1, 3, 1};
    float angularVelocity = 4;
    float extraGravity = 0;
    float colliderRadius = 0.4f;
    engine::Vec3 intactScale{1};
  };

  // A detached "Tree" tree; its set-up runs when it joins the scene.
  static std::unique_ptr<engine::Object> Create(const engine::Vec3& position,
                                                const Options& options);
  static std::unique_ptr<engine::Object> Create(const engine::Vec3& position) {
    return Create(position, Options{});
  }
  // Fills `source` (on `root`) and gives `root` its "Intact" and "Pieces"
  // children; a derived source (an enemy) is built the same way.
  static void Build(engine::Object& root, DissolvableObject& source, const Options& options);
};

}  // namespace vorn
