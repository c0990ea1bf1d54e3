#pragma once
// Cuts a land mesh into the chunks an assembled plot builds itself from: a
// grid of columns (along x) by rows (along z) over the mesh's bounds. Every
// triangle is clipped at the grid lines, so the chunks tile the land exactly:
// put back at their origins they cover the same surface, with nothing lost
// and nothing doubled.

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace vorn::meshbake {

struct LandChunk {
  std::shared_ptr<engine::Mesh> mesh;
  // Where the chunk object sits in the land's space: its cell's centre in x
  // and z, at height 0. The chunk's mesh is relative to it.
  engine::Vec3 origin{0};
};

// Cells in row-major order (row 0 at the lowest z, column 0 at the lowest x);
// a cell the mesh does not reach gives a chunk with an empty mesh.
std::vector<LandChunk> CutIntoGrid(const engine::Mesh& land, int columns, int rows);

}  // namespace vorn::meshbake
