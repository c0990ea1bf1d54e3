#pragma once
// A building printed from fed blocks. While the character stands in the
// printer's volume, blocks fly in and pile up as a visible stock; once both
// needs are stored the printer shows and, over timeToBuild, the building
// grows into view from the bottom (its own material's print height rises)
// while the head rides the growing top and the stock is used up one block per
// buildInterval. At the end the printer hides and the completion is announced.
//
// Three counters per resource follow a block: sent (woodBeingTransferred, by
// the character's presentation), arrived (woodStored, which falls again as
// printing uses blocks) and used (woodUsed).

#include <string_view>
#include <vector>

#include "core/EventWrapper.h"
#include "economy/RockBlock.h"
#include "economy/WoodBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

class PrintableObject : public engine::Component {
  ENGINE_COMPONENT(PrintableObject)

 public:
  // Float properties of the building's shader.
  static constexpr std::string_view kClipBottomProperty = "Vector1_11E92E09";
  static constexpr std::string_view kPrintHeightProperty = "Vector1_B08C391E";
  static constexpr std::string_view kPrintEdgeProperty = "Vector1_566610C";

  void Awake() override;
  void Start() override;
  void Update() override;

  bool HasBuildingStarted() const { return hasBuildingStarted; }
  int WoodNeeded() const { return woodNeeded; }
  int RockNeeded() const { return rockNeeded; }
  int WoodBeingTransferred() const { return woodBeingTransferred; }
  void SetWoodBeingTransferred(int v) { woodBeingTransferred = v; }
  int RockBeingTransferred() const { return rockBeingTransferred; }
  void SetRockBeingTransferred(int v) { rockBeingTransferred = v; }
  engine::Object* BlockTransferTargetTransform() const {
    return blockTransferTargetTransform.Get();
  }
  int WoodStored() const { return woodStored; }
  // Shows the stock, writes the label and starts printing once both needs
  // are stored.
  void SetWoodStored(int value);
  int RockStored() const { return rockStored; }
  void SetRockStored(int value);

  float GetPrinterHeadPosition(float percent) const;

  // --- authored --------------------------------------------------------------
  EventWrapper<> onPrintingStartForFirstTime;
  EventWrapper<> onPrintingCompleted;
  engine::Ref<engine::MeshFilter> meshFilterToPrint;
  engine::Ref<engine::MeshRenderer> meshRendererToPrint;
  engine::Ref<engine::Object> printerRoot;
  engine::Ref<engine::Object> printerHead;
  engine::Ref<engine::Object> printerFrame;
  engine::Ref<engine::UiLabel> woodNeededText;
  engine::Ref<engine::UiLabel> rockNeededText;
  int woodNeeded = 0;
  int rockNeeded = 0;
  float printerHeadRotateSpeed = 0;
  engine::Ref<engine::Object> blockTransferTargetTransform;
  engine::Ref<engine::Object> woodBlocksParent;
  engine::Ref<engine::Object> rockBlocksParent;
  float timeToBuild = 0;

  // --- run time --------------------------------------------------------------
  float buildInterval = 0;
  float meshBottomHeight = 0;
  float meshTopHeight = 0;
  bool hasBuildingStarted = false;
  bool isBuilding = false;
  bool firstTimeBuild = true;
  float timeToNextWoodUse = 0;
  float timeToNextRockUse = 0;
  int woodUsed = 0;
  int rockUsed = 0;
  float timePassed = 0;
  float currentTopHeight = 0;
  float targetTopHeight = 0;
  int woodBeingTransferred = 0;
  int rockBeingTransferred = 0;
  int woodStored = 0;
  int rockStored = 0;
  std::vector<engine::Ref<WoodBlock>> woodBlocks;
  std::vector<engine::Ref<RockBlock>> rockBlocks;
  float printerHalfHeight = 0;

 private:
  void MeasureMesh();
  void SetMaterialFloat(std::string_view property, float value);
  void StartIfStocked();
  // One use of a resource when its countdown has run out.
  void UseIfDue(float& timeToNextUse, int& used, int needed, bool wood);
  void CheckIsPrintingComplete();
};

}  // namespace vorn
