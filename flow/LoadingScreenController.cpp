/*
 * Writes the saved level number into the label; without a label or save manager, nothing is
 * changed.
 */
#include "flow/LoadingScreenController.h"

#include <string>

#include "core/SaveDataManager.h"

namespace vorn {

void LoadingScreenController::Startup() {
  SaveDataManager* save = SaveDataManager::SceneInstance();
  if (!levelNumberText || !save) return;
  levelNumberText->text = "LEVEL " + std::to_string(save->CurrentLevel());
}

}  // namespace vorn
