#include "ui/BackpackFullUI.h"

#include "core/AssetAccessor.h"
#include "engine/scene/Object.h"

namespace vorn {

void BackpackFullUI::Show() {
  const GameSettings* settings = AssetAccessor::Settings();
  showTimeLeft = settings ? settings->backpackFullUIShowTime : 0;
  GetObject().SetActive(true);
}

void BackpackFullUI::Hide() {
  showTimeLeft = 0;
  GetObject().SetActive(false);
}

}  // namespace vorn
