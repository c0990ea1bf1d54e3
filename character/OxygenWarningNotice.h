#pragma once
// An oxygen warning as the character fills it in after creating it from the
// settings' template: the threshold crossed and its picture. The HUD sits
// above the character, so the character finds the template's component
// through this base, which ui/OxygenWarningUI implements.

#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"

namespace vorn {

class OxygenWarningNotice : public engine::Component {
 public:
  virtual void SetPercentOxygenLeft(int percent) = 0;
  // Null when the template has none.
  virtual engine::UiImage* OxygenWarningImage() const = 0;
};

}  // namespace vorn
