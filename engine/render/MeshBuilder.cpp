/*
 * Builds simple shapes face by face and merges finished meshes. Each shape computes the corners of
 * a face and hands them to AddFace with a rough outward direction; AddFace stores its own copy of
 * the corners, splits the face into triangles and picks their winding, and Build passes the
 * collected lists to a new mesh. Because faces share no vertices, the normals Build recalculates
 * stay flat. Merge bypasses the builder and appends whole meshes to one another.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int AtLeast(int v, int lo) {
  return std::max(v, lo);
}

Vec3 Ring(float radius, float y, int i, int segments) {
  // i may equal segments, which comes back to the starting angle and closes the ring. With 8
  // segments, i = 2 is a quarter turn, on +Z.
  float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A point on a sphere: ring r of `rings` (0 = south pole), segment i.
Vec3 SpherePoint(float radius, int r, int rings, int i, int segments) {
  // With 6 rings, r = 0 is the south pole, r = 3 the equator and r = 6 the north pole.
  float lat = -math::kPi / 2 + math::kPi * static_cast<float>(r) / static_cast<float>(rings);
  return Ring(radius * std::cos(lat), radius * std::sin(lat), i, segments);
}

Vec3 Centroid(const std::vector<Vec3>& poly) {
  Vec3 c(0);
  for (const Vec3& p : poly)
    c += p;
  return c / static_cast<float>(poly.size());
}

}  // namespace

void MeshBuilder::AddFace(const std::vector<Vec3>& polygon, Vec3 outward) {
  if (polygon.size() < 3) return;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const Vec3& p : polygon) {
    vertices_.push_back(p);
    colors_.push_back(color_);
  }
  // Fans out from the first corner, so n corners give n - 2 triangles: a quad 0 1 2 3 becomes 0 1
  // 2 and 0 2 3.
  for (uint32_t i = 1; i + 1 < polygon.size(); ++i) {
    uint32_t a = base, b = base + i, c = base + i + 1;
    Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // Only the sign counts, so outward need not be normalised or exact; it just has to lie on the
    // front side of the face.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    triangles_.insert(triangles_.end(), {a, b, c});
  }
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
  auto mesh = std::make_shared<Mesh>();
  // Positions go first because SetTriangles drops indices beyond the current vertices, and normals
  // come last because they need both lists.
  mesh->SetVertices(vertices_);
  mesh->SetTriangles(triangles_);
  mesh->SetColors(colors_);
  mesh->RecalculateNormals();
  return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size, Color color) {
  MeshBuilder b(color);
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      // The two axes spanning this face.
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::vector<Vec3> quad;
      // The sign pairs walk around the edge of the face, as the fan in AddFace needs; a diagonal
      // order would fold the quad over itself.
      for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        Vec3 p(0);
        p[axis] = sign * h[axis];
        p[u] = static_cast<float>(su) * h[u];
        p[v] = static_cast<float>(sv) * h[v];
        quad.push_back(p);
      }
      Vec3 out(0);
      out[axis] = sign;
      b.AddFace(quad, out);
    }
  }
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, Color color) {
  segments = AtLeast(segments, 3);
  MeshBuilder b(color);
  const float y0 = -height / 2, y1 = height / 2;
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < segments; ++i) {
    Vec3 a0 = Ring(radius, y0, i, segments), a1 = Ring(radius, y0, i + 1, segments);
    Vec3 b0 = Ring(radius, y1, i, segments), b1 = Ring(radius, y1, i + 1, segments);
    // The middle of the bottom edge, with its height dropped, points straight out from the axis
    // through this side.
    Vec3 mid = (a0 + a1) * 0.5f;
    b.AddFace({a0, a1, b1, b0}, Vec3(mid.x, 0, mid.z));
    bottom.push_back(a0);
    top.push_back(b0);
  }
  b.AddFace(bottom, {0, -1, 0});
  b.AddFace(top, {0, 1, 0});
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, Color color) {
  segments = AtLeast(segments, 3);
  MeshBuilder b(color);
  const float y0 = -height / 2;
  const Vec3 apex(0, height / 2, 0);
  std::vector<Vec3> base;
  for (int i = 0; i < segments; ++i) {
    Vec3 a0 = Ring(radius, y0, i, segments), a1 = Ring(radius, y0, i + 1, segments);
    Vec3 mid = (a0 + a1) * 0.5f;
    // The side slopes, but a horizontal direction is enough to tell its front from its back.
    b.AddFace({a0, a1, apex}, Vec3(mid.x, 0, mid.z));
    base.push_back(a0);
  }
  b.AddFace(base, {0, -1, 0});
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, Color color) {
  segments = AtLeast(segments, 3);
  // Two rings are the least that give each pole its own row of triangles; with one, the row at r =
  // 0 would touch both poles.
  rings = AtLeast(rings, 2);
  MeshBuilder b(color);
  for (int r = 0; r < rings; ++r) {
    for (int i = 0; i < segments; ++i) {
      Vec3 a0 = SpherePoint(radius, r, rings, i, segments);
      Vec3 a1 = SpherePoint(radius, r, rings, i + 1, segments);
      Vec3 b0 = SpherePoint(radius, r + 1, rings, i, segments);
      Vec3 b1 = SpherePoint(radius, r + 1, rings, i + 1, segments);
      // Rings at the poles collapse to triangles.
      if (r == 0) {
        // At the south pole a0 and a1 coincide, so a1 is left out. The sphere is centred on the
        // origin, so a face's centroid also serves as its outward direction.
        b.AddFace({a0, b1, b0}, Centroid({a0, b0, b1}));
      } else if (r == rings - 1) {
        b.AddFace({a0, a1, b0}, Centroid({a0, a1, b0}));
      } else {
        b.AddFace({a0, a1, b1, b0}, Centroid({a0, a1, b1, b0}));
      }
    }
  }
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings,
                                           Color color) {
  segments = AtLeast(segments, 3);
  capRings = AtLeast(capRings, 1);
  MeshBuilder b(color);
  // Half the length of the straight part: radius 0.5 and height 3 give 1. A height below the
  // diameter gives 0, leaving a plain sphere of the full radius.
  const float half = std::max(height / 2 - radius, 0.0f);
  // A sphere of 2 * capRings rings split at the equator, its halves moved
  // apart by the straight part.
  const int rings = 2 * capRings;
  auto point = [&](int r, int i) {
    Vec3 p = SpherePoint(radius, r, rings, i, segments);
    // The equator ring itself counts as upper here. With capRings = 3, point(3, i) is raised, so
    // the row from ring 2 to ring 3 cannot use it for its upper edge.
    p.y += r >= capRings ? half : -half;
    return p;
  };
  for (int r = 0; r < rings; ++r) {
    const float centreY = r >= capRings ? half : -half;
    for (int i = 0; i < segments; ++i) {
      Vec3 a0 = point(r, i), a1 = point(r, i + 1);
      // The ring crossing the equator belongs to the lower cap; its upper edge
      // is still the lower cap's.
      Vec3 b0 = SpherePoint(radius, r + 1, rings, i, segments);
      Vec3 b1 = SpherePoint(radius, r + 1, rings, i + 1, segments);
      b0.y += centreY;
      b1.y += centreY;
      // Outward is measured from the centre of the face's own cap, since the caps are moved away
      // from the origin.
      const Vec3 c(0, centreY, 0);
      if (r == 0) {
        b.AddFace({a0, b1, b0}, Centroid({a0, b0, b1}) - c);
      } else if (r == rings - 1) {
        b.AddFace({a0, a1, b0}, Centroid({a0, a1, b0}) - c);
      } else {
        b.AddFace({a0, a1, b1, b0}, Centroid({a0, a1, b1, b0}) - c);
      }
    }
  }
  // The straight middle.
  if (half > 0) {
    for (int i = 0; i < segments; ++i) {
      Vec3 a0 = Ring(radius, -half, i, segments), a1 = Ring(radius, -half, i + 1, segments);
      Vec3 b0 = Ring(radius, half, i, segments), b1 = Ring(radius, half, i + 1, segments);
      Vec3 mid = (a0 + a1) * 0.5f;
      b.AddFace({a0, a1, b1, b0}, Vec3(mid.x, 0, mid.z));
    }
  }
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int divisionsX, int divisionsZ,
                                         Color color) {
  divisionsX = AtLeast(divisionsX, 1);
  divisionsZ = AtLeast(divisionsZ, 1);
  MeshBuilder b(color);
  const float dx = width / static_cast<float>(divisionsX);
  const float dz = depth / static_cast<float>(divisionsZ);
  for (int z = 0; z < divisionsZ; ++z) {
    for (int x = 0; x < divisionsX; ++x) {
      // A width of 10 in 4 divisions starts its quads at -5, -2.5, 0 and 2.5.
      float x0 = -width / 2 + dx * static_cast<float>(x),
            z0 = -depth / 2 + dz * static_cast<float>(z);
      b.AddFace({{x0, 0, z0}, {x0 + dx, 0, z0}, {x0 + dx, 0, z0 + dz}, {x0, 0, z0 + dz}},
                {0, 1, 0});
    }
  }
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Merge(const std::vector<Part>& parts) {
  auto mesh = std::make_shared<Mesh>();
  for (const Part& p : parts) {
    // Append offsets each part's indices by the vertices already there, so parts keep their list
    // order and stay unwelded.
    if (p.mesh && p.mesh->VertexCount() > 0) mesh->Append(*p.mesh, p.transform);
  }
  return mesh;
}

}  // namespace engine
