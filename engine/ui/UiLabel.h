#pragma once
// A text label inside its element's rectangle: UTF-8 text, a font size in
// canvas units (scaled with the element), horizontal alignment, colour.

#include <string>

#include "engine/ui/UiGraphic.h"

namespace engine {

class UiLabel : public UiGraphic {
  ENGINE_COMPONENT(UiLabel)
 public:
  std::string text;
  float fontSize = 24;
  TextAlign align = TextAlign::Center;

  void Draw(const UiFrame& frame, std::vector<UiDrawItem>& out) const override;
  void OnValidate() override;
};

}  // namespace engine
