#pragma once
// A coloured rectangle, optionally textured with a sprite (a path under
// content/; an empty path draws the plain colour).

#include <string>

#include "engine/ui/UiGraphic.h"

namespace engine {

class UiImage : public UiGraphic {
  ENGINE_COMPONENT(UiImage)
 public:
  std::string sprite;

  void Draw(const UiFrame& frame, std::vector<UiDrawItem>& out) const override;
};

}  // namespace engine
