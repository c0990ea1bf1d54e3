#pragma once
// Something a UI element draws (image, label). Also what the pointer hits,
// when raycastTarget is set.

#include <vector>

#include "engine/draw/UiDrawList.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class UiGraphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  // Appends what it draws at `frame` (in target pixels).
  virtual void Draw(const UiFrame& frame, std::vector<UiDrawItem>& out) const = 0;

  // What a canvas draws and hits is decided at its layout.
  void OnEnable() override { MarkUiLayoutChanged(GetObject()); }
  void OnDisable() override { MarkUiLayoutChanged(GetObject()); }
};

}  // namespace engine
