/*
 * Stores a mesh's vertex, triangle, colour and normal lists and recomputes what depends on them.
 * Triangles are checked against the vertices present at that moment, so positions must be set
 * before triangles. The colour and normal setters store whatever count they are given; OnValidate
 * and Append compare those counts with the vertex count. Changes to the lists raise the version.
 */
#include "engine/render/Mesh.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  // Rounds down to whole triangles: 8 indices keep 6 and count 2 as dropped.
  size_t whole = triangles.size() / 3 * 3;
  std::vector<uint32_t> kept;
  kept.reserve(whole);
  size_t dropped = triangles.size() - whole;
  for (size_t i = 0; i < whole; i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
      dropped += 3;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  if (dropped > 0) {
    Log::Error("Mesh '" + Path() + "': dropped " + std::to_string(dropped) +
               " triangle indices that do not form whole triangles of its " +
               std::to_string(vertices_.size()) + " vertices");
  }
  triangles_ = std::move(kept);
  ++version_;
}

void Mesh::OnValidate() {
  if (!authoredTriangles_.empty()) {
    std::vector<uint32_t> triangles;
    triangles.reserve(authoredTriangles_.size());
    // A negative index becomes the largest uint32_t, which fails the range check in SetTriangles
    // and so drops its triangle with an error.
    for (int index : authoredTriangles_)
      triangles.push_back(index < 0 ? UINT32_MAX : static_cast<uint32_t>(index));
    // Emptied so that a second validation does not overwrite triangles set since the first.
    authoredTriangles_.clear();
    SetTriangles(std::move(triangles));
  }
  RecalculateBounds();
  if (!colors_.empty() && colors_.size() != vertices_.size()) {
    Log::Error("Mesh '" + Path() + "': " + std::to_string(colors_.size()) + " colors for " +
               std::to_string(vertices_.size()) + " vertices; the colors are dropped");
    colors_.clear();
  }
  // Runs after the triangles are in place, because the normals are summed from them.
  if (normals_.size() != vertices_.size()) RecalculateNormals();
  ++version_;
}

void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  ++version_;
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetColor(const Color& color) {
  SetColors(std::vector<Color>(vertices_.size(), color));
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3(0));
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Unnormalised: its length is twice the area, which weights the average.
    Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vec3& v : n)
    v = math::Normalize(v);
  normals_ = std::move(n);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from it.
  Vec3 mn = vertices_[0], mx = vertices_[0];
  for (const Vec3& v : vertices_) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_ = engine::Bounds::FromMinMax(mn, mx);
}

void Mesh::Append(const Mesh& other, const Mat4& m) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  // Read before the padding below makes the counts match. An empty mesh passes as having normals
  // (0 == 0), so appending to it keeps the other mesh's normals.
  const bool hadNormals = normals_.size() == vertices_.size();
  const bool otherNormals = other.normals_.size() == other.vertices_.size();
  // Pads missing colours so that the appended ones line up with their vertices.
  if (colors_.size() != vertices_.size()) colors_.assign(vertices_.size(), Color{});
  if (!hadNormals) normals_.assign(vertices_.size(), Vec3(0));
  // The inverse transpose keeps normals perpendicular to their faces under uneven scale, where the
  // plain matrix would tilt them.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring transform flips the winding; swap two corners to keep fronts.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  for (size_t i = 0; i < other.vertices_.size(); ++i) {
    vertices_.push_back(math::TransformPoint(m, other.vertices_[i]));
    colors_.push_back(i < other.colors_.size() ? other.colors_[i] : Color{});
    normals_.push_back(otherNormals ? math::Normalize(normalMatrix * other.normals_[i]) : Vec3(0));
  }
  for (size_t i = 0; i + 2 < other.triangles_.size(); i += 3) {
    uint32_t a = other.triangles_[i], b = other.triangles_[i + 1], c = other.triangles_[i + 2];
    if (mirrored) std::swap(b, c);
    triangles_.insert(triangles_.end(), {base + a, base + b, base + c});
  }
  // If either mesh lacked normals, all of them are recalculated, including those just transformed.
  if (!otherNormals || !hadNormals) RecalculateNormals();
  RecalculateBounds();
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  colors_.clear();
  normals_.clear();
  bounds_ = {};
  ++version_;
}

}  // namespace engine
