#pragma once
// Builds the level's island over several frames. Declared with what the level
// flow uses; the level generation issue builds the segments.

#include "core/SceneSingleton.h"
#include "engine/routine/Routine.h"

namespace vorn {

class LevelGenerator : public SceneSingleton<LevelGenerator> {
  ENGINE_COMPONENT(LevelGenerator)

 public:
  // Starts the generation routine; generationComplete is set when it ends.
  void StartLevelGeneration();

  bool generationComplete = false;

 private:
  engine::Routine Generate();
};

}  // namespace vorn
