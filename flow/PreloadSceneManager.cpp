/*
 * Loads the game scene as soon as Start runs.
 */
#include "flow/PreloadSceneManager.h"

#include "engine/scene/Runtime.h"

namespace vorn {

void PreloadSceneManager::Start() {
  GetRuntime().LoadScene(kGameSceneIndex);
}

}  // namespace vorn
