/*
 * Rebuilds a source mesh with three separate vertices per triangle and colours it one triangle at
 * a time. GenerateMesh checks the source, copies the corners, fills them with the base colour and
 * then draws random spheres inside the bounding box, which PaintPatch applies in list order, later
 * ones over earlier ones. The source mesh is only read. Results depend on the state of the
 * runtime's shared random generator, so the number and order of draws matter.
 */
#include "level/TriangleColorMesh.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void TriangleColorMesh::PatchDatum::Validate() {
  // The minimum wins: 30 and 10 become 30 and 30, which keeps the radius range from running
  // backwards.
  maxPatchRadiusPercentage = std::max(minPatchRadiusPercentage, maxPatchRadiusPercentage);
}

void TriangleColorMesh::OnValidate() {
  for (PatchDatum& datum : patchData)
    datum.Validate();
}

void TriangleColorMesh::GenerateMesh() {
  // Without a source the method returns before it touches the previous result.
  if (!mesh) {
    engine::Log::Error("TriangleColorMesh '" + std::string(Name()) +
                       "': no source mesh; nothing is generated");
    return;
  }
  const std::vector<engine::Vec3>& sourceVertices = mesh->Vertices();
  const std::vector<uint32_t>& sourceTriangles = mesh->Triangles();
  size_t n = sourceTriangles.size();
  // A mesh whose vertices were replaced after its triangles can index past
  // them: nothing is made from it.
  const bool whole =
      n % 3 == 0 && std::all_of(sourceTriangles.begin(), sourceTriangles.end(),
                                [&](uint32_t i) { return i < sourceVertices.size(); });
  if (!whole) {
    engine::Log::Error("TriangleColorMesh '" + std::string(Name()) + "': the source mesh's " +
                       std::to_string(n) + " triangle indices do not index its " +
                       std::to_string(sourceVertices.size()) +
                       " vertices in whole triangles; nothing is generated");
    generatedMesh_.reset();
    return;
  }
  // Sized by indices, not vertices: a quad with 4 vertices and 6 indices yields 6 vertices.
  std::vector<engine::Vec3> positions(n);
  std::vector<uint32_t> indices(n);
  std::vector<engine::Color> colors(n, baseColor);
  // Every corner its own vertex, so the normals come out flat per triangle.
  for (size_t i = 0; i < n; ++i) {
    positions[i] = sourceVertices[sourceTriangles[i]];
    indices[i] = static_cast<uint32_t>(i);
  }

  auto result = std::make_shared<engine::Mesh>();
  // Copied, not moved, because PaintPatch still reads the positions below.
  result->SetVertices(positions);
  result->SetTriangles(std::move(indices));
  const engine::Bounds bounds = result->Bounds();
  const engine::Vec3 mn = bounds.Min();
  const engine::Vec3 mx = bounds.Max();
  // The extents are half the box's size, so their length is half its diagonal: a 1 by 0 by 1 box
  // gives about 0.707.
  const float halfDiagonal = glm::length(bounds.extents);
  engine::Random& random = GetRuntime().GetRandom();
  for (const PatchDatum& datum : patchData) {
    // A count of zero or less makes no draws and leaves the random state alone.
    for (int i = 0; i < datum.numberOfPatches; ++i) {
      // Drawn in separate statements because C++ does not fix the order in which function
      // arguments are evaluated; inside one call, the same seed could give different centres.
      float x = random.Range(mn.x, mx.x);
      float y = random.Range(mn.y, mx.y);
      float z = random.Range(mn.z, mx.z);
      // Percent applied as a fraction, so 100 % is exactly half the diagonal.
      float radius = random.Range(halfDiagonal * (datum.minPatchRadiusPercentage / 100.0f),
                                  halfDiagonal * (datum.maxPatchRadiusPercentage / 100.0f));
      PaintPatch(positions, colors, {x, y, z}, radius, datum.color);
    }
  }
  result->SetColors(std::move(colors));
  result->RecalculateNormals();
  // Published last, once colours and normals are complete.
  generatedMesh_ = std::move(result);
}

void TriangleColorMesh::PaintPatch(const std::vector<engine::Vec3>& positions,
                                   std::vector<engine::Color>& colors, const engine::Vec3& center,
                                   float radius, const engine::Color& color) {
  for (size_t t = 0; t + 2 < positions.size(); t += 3) {
    // With a radius of 0 nothing is painted, since no distance is below 0.
    if (glm::length(positions[t] - center) >= radius) continue;
    colors[t] = color;
    colors[t + 1] = color;
    colors[t + 2] = color;
  }
}

}  // namespace vorn
