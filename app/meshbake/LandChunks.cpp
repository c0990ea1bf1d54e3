/*
 * Cuts a land mesh into a grid of cells over x and z, giving one chunk per cell. CutIntoGrid takes
 * each triangle through four Clip calls, one per side of the cell, and AppendFan splits what is
 * left into triangles around the cell's origin. Neighbouring cells compute their shared grid line
 * with the same expression, so their cut edges meet. Each cell walks the full triangle list, so
 * the work grows with cells times triangles.
 */
#include "app/meshbake/LandChunks.h"

#include <cmath>
#include <utility>

namespace vorn::meshbake {

namespace {

struct Corner {
  engine::Vec3 position{0};
  engine::Color color;
  engine::Vec3 normal{0};
};

using Polygon = std::vector<Corner>;

Corner Between(const Corner& a, const Corner& b, float t) {
  return {engine::math::LerpUnclamped(a.position, b.position, t),
          engine::Color::Lerp(a.color, b.color, t),
          engine::math::LerpUnclamped(a.normal, b.normal, t)};
}

// Keeps the part of `polygon` where sign * (position[axis] - limit) <= 0.
Polygon Clip(const Polygon& polygon, int axis, float limit, float sign) {
  // Walks the edges in order, keeping corners on the inner side and adding one where an edge
  // crosses the plane, so the winding survives. An empty polygon stays empty.
  Polygon out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Corner& a = polygon[i];
    const Corner& b = polygon[(i + 1) % polygon.size()];
    const float da = sign * (a.position[axis] - limit);
    const float db = sign * (b.position[axis] - limit);
    if (da <= 0) out.push_back(a);
    // For limit 5 and sign 1, an edge from 3 to 9 has da = -2 and db = 4, so t = -2 / -6 = 1/3 and
    // the new corner lands at 5. The comparisons are strict because a corner exactly on the plane
    // was already kept by the line above and would otherwise appear twice.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(Between(a, b, da / (da - db)));
  }
  return out;
}

// A face lying in an inner grid plane belongs to the cell above that plane.
bool OnUpperEdge(const Polygon& polygon, int axis, float limit, bool outer) {
  // The last column or row has no cell beyond it, so a face on the outer plane has to stay here or
  // it would be lost.
  if (outer) return false;
  // Both neighbours keep such a face when clipping; dropping it from the lower cell stops it from
  // being emitted twice.
  for (const Corner& c : polygon)
    if (std::abs(c.position[axis] - limit) > 1e-5f) return false;
  return true;
}

void AppendFan(const Polygon& polygon, const engine::Vec3& origin, std::vector<engine::Vec3>& v,
               std::vector<engine::Color>& colors, std::vector<engine::Vec3>& normals) {
  // A quad becomes the triangles 0, 1, 2 and 0, 2, 3. This relies on the polygon being convex,
  // which a clipped triangle is.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    const engine::Vec3 edge1 = polygon[i].position - polygon[0].position;
    const engine::Vec3 edge2 = polygon[i + 1].position - polygon[0].position;
    // The cross product's length is twice the area, so this drops slivers that clipping leaves
    // along a grid line.
    if (glm::length(glm::cross(edge1, edge2)) < 1e-9f) continue;
    for (const Corner* c : {&polygon[0], &polygon[i], &polygon[i + 1]}) {
      v.push_back(c->position - origin);
      colors.push_back(c->color);
      normals.push_back(c->normal);
    }
  }
}

}  // namespace

std::vector<LandChunk> CutIntoGrid(const engine::Mesh& land, int columns, int rows) {
  std::vector<LandChunk> chunks;
  if (columns < 1 || rows < 1) return chunks;
  const std::vector<engine::Vec3>& vertices = land.Vertices();
  if (vertices.empty()) return chunks;
  // From the corners themselves: the outer grid lines are then exact.
  engine::Vec3 lo = vertices[0];
  engine::Vec3 hi = vertices[0];
  for (const engine::Vec3& p : vertices) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const std::vector<uint32_t>& triangles = land.Triangles();
  // Colours and normals count only when there is one per vertex; otherwise the corners carry
  // fillers and the chunks get none set.
  const bool coloured = land.Colors().size() == vertices.size();
  const bool lit = land.Normals().size() == vertices.size();
  auto corner = [&](uint32_t i) {
    return Corner{vertices[i], coloured ? land.Colors()[i] : engine::Color{},
                  lit ? land.Normals()[i] : engine::Vec3(0)};
  };
  auto line = [](float from, float to, int cells, int k) {
    return k == cells ? to : from + (to - from) * static_cast<float>(k) / static_cast<float>(cells);
  };

  for (int row = 0; row < rows; ++row) {
    const float z0 = line(lo.z, hi.z, rows, row);
    const float z1 = line(lo.z, hi.z, rows, row + 1);
    for (int column = 0; column < columns; ++column) {
      const float x0 = line(lo.x, hi.x, columns, column);
      const float x1 = line(lo.x, hi.x, columns, column + 1);
      LandChunk chunk;
      // The origin's height is 0, so vertices keep their original y and shift only in x and z.
      chunk.origin = {(x0 + x1) / 2, 0, (z0 + z1) / 2};
      std::vector<engine::Vec3> v;
      std::vector<engine::Color> colors;
      std::vector<engine::Vec3> normals;
      for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Polygon p = {corner(triangles[t]), corner(triangles[t + 1]), corner(triangles[t + 2])};
        // Sign -1 keeps what lies at or above the limit, and sign 1 what lies at or below it.
        p = Clip(p, 0, x0, -1);
        p = Clip(p, 0, x1, 1);
        p = Clip(p, 2, z0, -1);
        p = Clip(p, 2, z1, 1);
        if (p.size() < 3) continue;
        if (OnUpperEdge(p, 0, x1, column == columns - 1) || OnUpperEdge(p, 2, z1, row == rows - 1))
          continue;
        AppendFan(p, chunk.origin, v, colors, normals);
      }
      // Corners are not shared between triangles, so the indices simply count up.
      std::vector<uint32_t> indices(v.size());
      for (size_t k = 0; k < indices.size(); ++k)
        indices[k] = static_cast<uint32_t>(k);
      chunk.mesh = std::make_shared<engine::Mesh>();
      chunk.mesh->SetVertices(std::move(v));
      chunk.mesh->SetTriangles(std::move(indices));
      if (coloured) chunk.mesh->SetColors(std::move(colors));
      if (lit) chunk.mesh->SetNormals(std::move(normals));
      // Cells without land are added too, so the chunk of a cell is at row * columns + column.
      chunks.push_back(std::move(chunk));
    }
  }
  return chunks;
}

}  // namespace vorn::meshbake
