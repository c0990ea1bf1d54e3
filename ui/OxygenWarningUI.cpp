#include "ui/OxygenWarningUI.h"

#include <string>

namespace vorn {

void OxygenWarningUI::SetPercentOxygenLeft(int percent) {
  if (percentOxygenLeftText) percentOxygenLeftText->text = std::to_string(percent) + "%";
}

}  // namespace vorn
