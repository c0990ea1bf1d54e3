#pragma once
// A triangle mesh: static (or kinematic) geometry as given, or its convex
// hull when `convex` is set. A moving (dynamic) body always uses the hull.
// Broken input (an index past the vertices, an index count that is not a
// multiple of three) is reported and the collider collides with nothing.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& reg);

class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  MeshCollider() = default;
  MeshCollider(std::vector<Vec3> positions, std::vector<uint32_t> indices);

  bool convex = false;
  void SetConvex(bool c) {
    convex = c;
    NoteEdit();
  }

  // Object-space positions and triangle indices (three per triangle).
  void SetMesh(std::vector<Vec3> positions, std::vector<uint32_t> indices);
  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }

  // Takes authored positions and indices.
  void OnValidate() override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool convex,
                                               ShapePool& pool) const override;
  ShapeKey Key() const override {
    return {center.x, center.y, center.z, convex ? 1.0f : 0.0f, static_cast<float>(version_)};
  }

 private:
  friend void RegisterPhysicsTypes(TypeRegistry&);
  bool Valid() const;
  std::vector<Vec3> positions_;
  std::vector<uint32_t> indices_;
  // The indices as content authors them (kept equal to indices_ by SetMesh).
  std::vector<int> authoredIndices_;
  uint32_t version_ = 0;
};

}  // namespace engine
