// The concrete colliders' shapes.
#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/ShapePool.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kMargin = 0.04f;  // Bullet's usual collision margin

float MaxOf(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}

// A static triangle mesh that owns its vertex and index data (Bullet only
// points at them).
struct MeshData {
  // Vertices and indices are flat lists, three numbers per vertex and three per triangle, so both
  // counts divide by 3. The members initialise in declaration order: `array` must stay declared
  // last, because it takes its pointers from the two vectors already moved in.
  MeshData(std::vector<btScalar> v, std::vector<int> i)
      : vertices(std::move(v)),
        indices(std::move(i)),
        array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
              static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(btScalar)) {}
  // A copy's `array` would still point into the source's vectors and dangle once the source is
  // gone.
  MeshData(const MeshData&) = delete;
  MeshData& operator=(const MeshData&) = delete;
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

// MeshData must stay the first base. Bullet's constructor walks `array` to build its tree, so the
// data has to exist before it and outlive it on destruction.
class OwnedMeshShape : private MeshData, public btBvhTriangleMeshShape {
 public:
  OwnedMeshShape(std::vector<btScalar> v, std::vector<int> i)
      : MeshData(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true, true) {}
};

// Scale is baked into the vertices, so another scale needs another shape.
std::unique_ptr<btCollisionShape> MakeMesh(const std::vector<Vec3>& positions,
                                           const std::vector<uint32_t>& indices,
                                           const Vec3& scale) {
  std::vector<btScalar> v;
  v.reserve(positions.size() * 3);
  for (const Vec3& p : positions) {
    v.push_back(p.x * scale.x);
    v.push_back(p.y * scale.y);
    v.push_back(p.z * scale.z);
  }
  return std::make_unique<OwnedMeshShape>(std::move(v),
                                          std::vector<int>(indices.begin(), indices.end()));
}

}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool,
                                                          ShapePool& pool) const {
  // Bullet takes half extents: size 1 at scale 2 gives 1. A flat or negative axis becomes 1e-4
  // instead of a degenerate box.
  Vec3 half = glm::max(size * scale * 0.5f, Vec3(1e-4f));
  auto box = pool.Make<btBoxShape>(ToBt(half));
  // The margin is at most a quarter of the thinnest half extent, so it cannot swallow a thin box:
  // half 0.05 gives 0.0125, and from 0.16 up the usual 0.04 applies.
  box->setMargin(std::min(kMargin, std::min({half.x, half.y, half.z}) * 0.25f));
  return box;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool,
                                                             ShapePool& pool) const {
  return pool.Make<btSphereShape>(std::max(radius * MaxOf(scale), 1e-4f));
}

void CapsuleCollider::OnValidate() {
  radius = std::max(radius, 0.0f);
  height = std::max(height, 0.0f);
  if (direction < 0 || direction > 2) {
    Log::Error("CapsuleCollider on '" + GetObject().Name() + "': direction " +
               std::to_string(direction) + " is not 0, 1 or 2; using 1 (vertical)");
    direction = 1;
  }
}

void CapsuleCollider::SetRadius(float r) {
  radius = std::max(r, 0.0f);
  NoteEdit();
}

void CapsuleCollider::SetHeight(float h) {
  height = std::max(h, 0.0f);
  NoteEdit();
}

void CapsuleCollider::SetDirection(int axis) {
  direction = axis;
  // Corrects a bad axis before the edit is noted.
  OnValidate();
  NoteEdit();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool,
                                                              ShapePool& pool) const {
  // This method is const and cannot correct the field, so a bad direction is read as 1; otherwise
  // `scale[axis]` could index out of range.
  int axis = (direction >= 0 && direction <= 2) ? direction : 1;
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, scale[i]);
  float r = std::max(radius * across, 1e-4f);
  // Bullet's length runs between the cap centres, while `height` includes both caps. Height 2 with
  // radius 0.5 gives 1; height 0.5 would give -0.5, so it becomes 0 and the capsule is a sphere.
  float length = std::max(height * scale[axis] - 2 * r, 0.0f);
  if (axis == 0) return pool.Make<btCapsuleShapeX>(r, length);
  if (axis == 2) return pool.Make<btCapsuleShapeZ>(r, length);
  return pool.Make<btCapsuleShape>(r, length);
}

MeshCollider::MeshCollider(std::vector<Vec3> positions, std::vector<uint32_t> indices) {
  SetMesh(std::move(positions), std::move(indices));
}

void MeshCollider::SetMesh(std::vector<Vec3> positions, std::vector<uint32_t> indices) {
  positions_ = std::move(positions);
  indices_ = std::move(indices);
  // OnValidate refills `indices_` from this copy, so without it a later validation would bring
  // back the old mesh's indices.
  authoredIndices_.assign(indices_.begin(), indices_.end());
  ++version_;
  NoteEdit();
}

void MeshCollider::OnValidate() {
  // A negative index becomes one past every vertex, which the shape build
  // reports.
  indices_.assign(authoredIndices_.begin(), authoredIndices_.end());
  ++version_;
}

// An empty list passes. With 4 vertices, the triangle 0, 1, 4 fails.
bool MeshCollider::Valid() const {
  if (indices_.size() % 3 != 0) return false;
  return std::all_of(indices_.begin(), indices_.end(),
                     [&](uint32_t i) { return i < positions_.size(); });
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool wantConvex,
                                                           ShapePool&) const {
  std::string where = "MeshCollider on '" + (HasRuntime() ? GetObject().Name() : "?") + "'";
  if (!Valid()) {
    Log::Error(where + ": the index list does not make triangles of its " +
               std::to_string(positions_.size()) + " vertices; it collides with nothing");
    return nullptr;
  }
  // No triangles is no error, but callers get null here too.
  if (indices_.empty()) return nullptr;
  if (convex || wantConvex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The hull takes every vertex, even one no triangle uses. Passing false puts off the bounds
    // update, which then runs once after the loop instead of per point.
    for (const Vec3& p : positions_)
      hull->addPoint(ToBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  return MakeMesh(positions_, indices_, scale);
}

}  // namespace engine
