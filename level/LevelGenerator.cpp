#include "level/LevelGenerator.h"

namespace vorn {

void LevelGenerator::StartLevelGeneration() {
  generationComplete = false;
  StartRoutine(Generate());
}

engine::Routine LevelGenerator::Generate() {
  // No segments are placed yet: the level is an empty island, complete on the
  // next frame.
  co_await engine::WaitFrame{};
  generationComplete = true;
}

}  // namespace vorn
