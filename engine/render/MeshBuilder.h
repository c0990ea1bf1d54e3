#pragma once
// Procedural low-poly meshes for content: flat-shaded (unwelded faces with
// face normals), one colour, centred on the origin, +Y up.

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // An axis-aligned box of the given size.
  static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1), Color color = {});
  // Along Y, from -height/2 to +height/2, capped.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 8,
                                        Color color = {});
  // Base at -height/2, apex at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 8,
                                    Color color = {});
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 8, int rings = 6,
                                      Color color = {});
  // Along Y; `height` is the whole length including the two half-sphere caps.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 8,
                                       int capRings = 3, Color color = {});
  // In the XZ plane facing +Y, split into a grid of quads.
  static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int divisionsX = 1,
                                     int divisionsZ = 1, Color color = {});

  struct Part {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform{1};
  };
  // One mesh holding every part's geometry, transformed (empty parts skipped).
  static std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts);

  // --- building by hand ------------------------------------------------------
  explicit MeshBuilder(Color color = {}) : color_(color) {}
  // A convex polygon, fan-triangulated, wound to face `outward`.
  void AddFace(const std::vector<Vec3>& polygon, Vec3 outward);
  void SetColor(Color color) { color_ = color; }
  std::shared_ptr<Mesh> Build() const;

 private:
  Color color_;
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> triangles_;
  std::vector<Color> colors_;
};

}  // namespace engine
