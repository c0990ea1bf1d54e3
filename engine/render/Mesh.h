#pragma once
// A triangle mesh: positions, triangle indices, per-vertex colours and
// normals, and bounds. A shared asset: many filters may show one mesh.
//
// Winding: a triangle's front face is the side from which its corners run
// clockwise (left-handed world); its normal is cross(b - a, c - a).
// The low-poly art style keeps faces unwelded (each triangle owns its
// corners), so averaged normals stay flat per face.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/scene/Resources.h"

namespace engine {

class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);

// Authored as an asset (a baked mesh file): {"type": "Mesh", "fields":
// {"positions": [...], "triangles": [...], "colors": [...], "normals": [...]}};
// missing or mismatched normals are recalculated.
class Mesh : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Mesh";
  std::string_view AssetTypeName() const override { return kTypeName; }

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Setting the positions recalculates the bounds.
  void SetVertices(std::vector<Vec3> vertices);
  // Three indices per triangle. Indices outside the vertex list, and a
  // trailing partial triangle, are dropped with an error line.
  void SetTriangles(std::vector<uint32_t> triangles);
  // One colour per vertex; other counts are ignored (the mesh draws white).
  void SetColors(std::vector<Color> colors);
  void SetNormals(std::vector<Vec3> normals);
  // Every vertex gets one colour.
  void SetColor(const Color& color);

  // Each vertex's normal: the area-weighted average of the faces that use it.
  void RecalculateNormals();
  void RecalculateBounds();
  const engine::Bounds& Bounds() const { return bounds_; }

  // Appends another mesh's geometry transformed by `m` (normals follow).
  void Append(const Mesh& other, const Mat4& m = Mat4(1));
  void Clear();

  // Counts edits, so a GPU copy knows when to refresh.
  uint64_t Version() const { return version_; }

  // Takes authored triangles and checks the authored lists against each other.
  void OnValidate() override;

 private:
  friend void RegisterRenderTypes(TypeRegistry&);
  // The triangles as content authors them; moved into triangles_ on validation.
  std::vector<int> authoredTriangles_;
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> triangles_;
  std::vector<Color> colors_;
  std::vector<Vec3> normals_;
  engine::Bounds bounds_;
  uint64_t version_ = 0;
};

}  // namespace engine
