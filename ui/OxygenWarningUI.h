#pragma once
// A warning that pops up above the character when its oxygen falls past a
// threshold: the threshold as "N%" and an icon. Declared with what the
// character sets; the HUD issue adds its rise and fade.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

class OxygenWarningUI : public engine::Component {
  ENGINE_COMPONENT(OxygenWarningUI)

 public:
  // Shows `percent` followed by "%".
  void SetPercentOxygenLeft(int percent);
  engine::UiImage* OxygenWarningImage() const { return oxygenWarningImage.Get(); }

  float fadeTime = 1;
  float fadeDistance = 1;
  engine::Ref<engine::UiLabel> percentOxygenLeftText;
  engine::Ref<engine::UiImage> oxygenWarningImage;
};

}  // namespace vorn
