/*
 * Turns a JSON description of simple shapes into one mesh, cuts a coloured mesh back into pieces,
 * and prints a mesh as JSON text. The reading helpers report bad input by throwing, and
 * BuildProceduralMesh turns that into a null result and a message. Cutting relies on vertices
 * lying in triangle order, three per triangle, because it slices the vertex array by running
 * corner position. Printing sends every number through one formatter, so equal values give equal
 * text. No state is kept between calls.
 */
#include "app/meshbake/MeshRecipe.h"

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MeshBuilder.h"

namespace vorn::meshbake {

namespace {

using Json = nlohmann::json;

// Only an absent key gives the fallback: a key that is present but null throws. A single number
// fills all three components, so "scale": 2 means (2, 2, 2).
engine::Vec3 ReadVec3(const Json& j, const char* key, engine::Vec3 fallback) {
  if (!j.contains(key)) return fallback;
  const Json& v = j[key];
  if (v.is_number()) return engine::Vec3(v.get<float>());
  if (!v.is_array() || v.size() != 3)
    throw std::runtime_error(std::string(key) + ": expected [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Absent fields take the defaults here, but a field of the wrong type throws from the JSON reader,
// as does a "divisions" list with fewer than two entries. A plane ignores size.y.
std::shared_ptr<engine::Mesh> BuildShape(const Json& part) {
  const std::string shape = part.value("shape", "");
  const float radius = part.value("radius", 0.5f);
  const float height = part.value("height", 1.0f);
  const int segments = part.value("segments", 8);
  if (shape == "box") return engine::MeshBuilder::Box(ReadVec3(part, "size", engine::Vec3(1)));
  if (shape == "plane") {
    const engine::Vec3 size = ReadVec3(part, "size", {10, 0, 10});
    const Json divisions = part.value("divisions", Json::array({1, 1}));
    return engine::MeshBuilder::Plane(size.x, size.z, divisions.at(0).get<int>(),
                                      divisions.at(1).get<int>());
  }
  if (shape == "cylinder") return engine::MeshBuilder::Cylinder(radius, height, segments);
  if (shape == "cone") return engine::MeshBuilder::Cone(radius, height, segments);
  if (shape == "sphere")
    return engine::MeshBuilder::Sphere(radius, segments, part.value("rings", 6));
  throw std::runtime_error("unknown shape '" + shape + "'");
}

// Short, exact enough for content: four decimals, trailing zeros dropped.
std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(v));
  std::string s = buffer;
  // The decimal point stops this loop, so the zero of a whole number survives: 10 goes "10.0000",
  // "10.", "10".
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 rounds to "-0.0000" and is stripped to "-0"; it is written as
  // plain 0.
  return s == "-0" ? "0" : s;
}

// "[a, b, c]". Built by appending: GCC 12 warns falsely (-Wrestrict) on
// "[" + std::string at -O3.
std::string List(std::initializer_list<float> values) {
  std::string s = "[";
  for (float v : values) {
    if (s.size() > 1) s += ", ";
    s += Number(v);
  }
  s += "]";
  return s;
}

std::string Vector(const engine::Vec3& v) {
  return List({v.x, v.y, v.z});
}

std::string Colour(const engine::Color& c) {
  return List({c.r, c.g, c.b, c.a});
}

// A list with one triangle's worth of items per line.
template <class T, class F>
void WriteList(std::ostringstream& out, const char* key, const std::vector<T>& items, F&& write,
               bool last) {
  out << "    \"" << key << "\": [";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i % 3 == 0) out << "\n      ";
    out << write(items[i]);
    // No space follows the comma that ends a line, so lines carry no trailing blanks.
    if (i + 1 < items.size()) out << (i % 3 == 2 ? "," : ", ");
  }
  // JSON allows no comma after the final member, so exactly the last list of the object must pass
  // `last`.
  out << (items.empty() ? "]" : "\n    ]") << (last ? "\n" : ",\n");
}

}  // namespace

// `error` is written only on failure; on success it keeps whatever the caller had in it.
std::shared_ptr<engine::Mesh> BuildProceduralMesh(const Json& source, std::string& error) {
  try {
    const Json& parts = source.at("parts");
    if (!parts.is_array() || parts.empty()) throw std::runtime_error("parts: expected a list");
    std::vector<engine::MeshBuilder::Part> built;
    for (const Json& part : parts) {
      const engine::Mat4 m =
          engine::math::Trs(ReadVec3(part, "position", engine::Vec3(0)),
                            engine::math::Euler(ReadVec3(part, "rotation", engine::Vec3(0))),
                            ReadVec3(part, "scale", engine::Vec3(1)));
      built.push_back({BuildShape(part), m});
    }
    return engine::MeshBuilder::Merge(built);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

// `origins` needs an entry for each count used. Empty counts give an empty result, which is what a
// recipe without pieces gets.
std::vector<std::shared_ptr<engine::Mesh>> SplitPieces(const engine::Mesh& coloured,
                                                       const std::vector<int>& triangleCounts,
                                                       const std::vector<engine::Vec3>& origins) {
  std::vector<std::shared_ptr<engine::Mesh>> pieces;
  const std::vector<engine::Vec3>& vertices = coloured.Vertices();
  const std::vector<engine::Color>& colors = coloured.Colors();
  const std::vector<engine::Vec3>& normals = coloured.Normals();
  // First corner of the current piece. With counts {2, 1}, piece 0 takes corners 0 to 5 and piece
  // 1 takes 6 to 8.
  size_t corner = 0;
  for (size_t i = 0; i < triangleCounts.size(); ++i) {
    const size_t corners = static_cast<size_t>(triangleCounts[i]) * 3;
    // Counts that run past the mesh end the cut early, so the result can hold fewer pieces than
    // there are counts.
    if (corner + corners > vertices.size()) break;
    std::vector<engine::Vec3> v(vertices.begin() + long(corner),
                                vertices.begin() + long(corner + corners));
    for (engine::Vec3& p : v)
      p -= origins[i];
    // Each piece has its own vertex array starting at 0, so its indices are simply 0, 1, 2 and so
    // on; the source's index list is not consulted.
    std::vector<uint32_t> triangles(corners);
    for (size_t k = 0; k < corners; ++k)
      triangles[k] = static_cast<uint32_t>(k);
    auto piece = std::make_shared<engine::Mesh>();
    piece->SetVertices(std::move(v));
    piece->SetTriangles(std::move(triangles));
    // Colours and normals are sliced only when there is one per vertex; otherwise the ranges would
    // not match. Normals need no shift, since moving a piece does not turn it.
    if (colors.size() == vertices.size())
      piece->SetColors({colors.begin() + long(corner), colors.begin() + long(corner + corners)});
    if (normals.size() == vertices.size())
      piece->SetNormals({normals.begin() + long(corner), normals.begin() + long(corner + corners)});
    pieces.push_back(std::move(piece));
    corner += corners;
  }
  return pieces;
}

std::string MeshAssetJson(const engine::Mesh& mesh) {
  std::ostringstream out;
  out << "{\n  \"type\": \"Mesh\",\n  \"fields\": {\n";
  WriteList(out, "positions", mesh.Vertices(), Vector, false);
  std::vector<int> triangles(mesh.Triangles().begin(), mesh.Triangles().end());
  WriteList(
      out, "triangles", triangles, [](int i) { return std::to_string(i); }, false);
  WriteList(out, "colors", mesh.Colors(), Colour, false);
  WriteList(out, "normals", mesh.Normals(), Vector, true);
  out << "  }\n}\n";
  return out.str();
}

}  // namespace vorn::meshbake
