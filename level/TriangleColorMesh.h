#pragma once
// Turns an authored mesh into a flat-shaded, vertex-coloured copy for the
// low-poly look: every triangle gets corners of its own, the whole mesh takes
// a base colour, then round patches of other colours are sprinkled over it.
// A content-making step: nothing in the game calls GenerateMesh.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace vorn {

class TriangleColorMesh : public engine::Component {
  ENGINE_COMPONENT(TriangleColorMesh)

 public:
  struct PatchDatum {
    const engine::Color& Color() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }
    int NumberOfPatches() const { return numberOfPatches; }
    void SetNumberOfPatches(int n) { numberOfPatches = n; }
    float MinPatchRadiusPercentage() const { return minPatchRadiusPercentage; }
    void SetMinPatchRadiusPercentage(float p) { minPatchRadiusPercentage = p; }
    float MaxPatchRadiusPercentage() const { return maxPatchRadiusPercentage; }
    void SetMaxPatchRadiusPercentage(float p) { maxPatchRadiusPercentage = p; }

    // The maximum is at least the minimum.
    void Validate();

    engine::Color color;
    int numberOfPatches = 0;
    // Percent of half the diagonal of the mesh's bounding box.
    float minPatchRadiusPercentage = 0.0f;
    float maxPatchRadiusPercentage = 0.0f;
  };

  // Builds the coloured copy of `mesh` into GeneratedMesh(), drawing from the
  // shared generator as it stands (it is not seeded here).
  void GenerateMesh();

  // Paints every triangle whose first corner lies strictly inside the sphere.
  static void PaintPatch(const std::vector<engine::Vec3>& positions,
                         std::vector<engine::Color>& colors, const engine::Vec3& center,
                         float radius, const engine::Color& color);

  void OnValidate() override;

  // The last result of GenerateMesh, for a content tool to store; null before.
  const std::shared_ptr<engine::Mesh>& GeneratedMesh() const { return generatedMesh_; }

  // Where a content tool stores the result; not read here.
  std::string folderPath;
  std::string meshName;
  std::shared_ptr<engine::Mesh> mesh;
  engine::Color baseColor;
  std::vector<PatchDatum> patchData;

 private:
  std::shared_ptr<engine::Mesh> generatedMesh_;
};

}  // namespace vorn
