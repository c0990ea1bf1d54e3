#pragma once
// A building printed from fed blocks. Declared with the stock counters the
// character reads to decide whether to send a block; the printing issue
// completes it.

#include "engine/scene/Component.h"

namespace vorn {

class PrintableObject : public engine::Component {
  ENGINE_COMPONENT(PrintableObject)

 public:
  bool HasBuildingStarted() const { return hasBuildingStarted; }
  int WoodNeeded() const { return woodNeeded; }
  int RockNeeded() const { return rockNeeded; }
  int WoodBeingTransferred() const { return woodBeingTransferred; }
  void SetWoodBeingTransferred(int v) { woodBeingTransferred = v; }
  int RockBeingTransferred() const { return rockBeingTransferred; }
  void SetRockBeingTransferred(int v) { rockBeingTransferred = v; }

  bool hasBuildingStarted = false;
  int woodNeeded = 0;
  int rockNeeded = 0;
  int woodBeingTransferred = 0;
  int rockBeingTransferred = 0;
};

}  // namespace vorn
