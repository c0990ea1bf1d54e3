#pragma once
// A warning that pops up above the character when its oxygen falls past a
// threshold: the threshold as "N%" and an icon. The character creates it from
// the settings' template and sets both; from where it was made it rises
// `fadeDistance` over `fadeTime`, then removes itself.

#include "character/OxygenWarningNotice.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

class OxygenWarningUI : public OxygenWarningNotice {
  ENGINE_COMPONENT(OxygenWarningUI)

 public:
  void Start() override;
  void Update() override;

  // Shows `percent` followed by "%".
  void SetPercentOxygenLeft(int percent) override;
  engine::UiImage* OxygenWarningImage() const override { return oxygenWarningImage.Get(); }

  float fadeTime = 1;
  float fadeDistance = 1;
  engine::Ref<engine::UiLabel> percentOxygenLeftText;
  engine::Ref<engine::UiImage> oxygenWarningImage;
  // World positions, taken on the first frame.
  engine::Vec3 startingPosition{0};
  engine::Vec3 targetPosition{0};
  float timePassed = 0;
};

}  // namespace vorn
