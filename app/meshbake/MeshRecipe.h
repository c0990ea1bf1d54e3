#pragma once
// One baked mesh of the meshbake tool: a source mesh (built from procedural
// parts, or a mesh asset under content/) coloured by TriangleColorMesh and
// written as a mesh asset file.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace vorn::meshbake {

// The source mesh of a recipe's "source": {"parts": [{"shape": "box", ...}]}.
// Shapes: box (size), plane (size x and z, divisions), cylinder and cone
// (radius, height, segments), sphere (radius, segments, rings); each part may
// give position, rotation (Euler degrees) and scale. Null (with a message in
// `error`) when the description is broken.
std::shared_ptr<engine::Mesh> BuildProceduralMesh(const nlohmann::json& source, std::string& error);

// A coloured mesh cut back into the pieces it was merged from: piece i gets
// the next `triangleCounts[i]` triangles (with their corners, colours and
// normals), moved by -origins[i] so it sits at the piece object's own origin.
// The source must have one vertex per triangle corner, in triangle order (as
// TriangleColorMesh makes it).
std::vector<std::shared_ptr<engine::Mesh>> SplitPieces(const engine::Mesh& coloured,
                                                       const std::vector<int>& triangleCounts,
                                                       const std::vector<engine::Vec3>& origins);

// The mesh asset file for `mesh`: positions, triangles, colours and normals,
// one triangle per line so the file stays readable and diffable.
std::string MeshAssetJson(const engine::Mesh& mesh);

}  // namespace vorn::meshbake
