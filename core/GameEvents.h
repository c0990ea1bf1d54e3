#pragma once
// The game scene's table of scene-wide events. Every event lives as long as
// the component, so listeners added by other components go away with the
// scene.

#include "core/EventWrapper.h"
#include "core/SceneSingleton.h"

namespace vorn {

class ProjectileDamageTrigger;
class TetherController;

class GameEvents : public SceneSingleton<GameEvents> {
  ENGINE_COMPONENT(GameEvents)

 public:
  EventWrapper<> onLevelAwake;
  EventWrapper<> onLevelGenerationComplete;
  EventWrapper<> onMainMenuFirstTouchReceived;
  EventWrapper<> onGameLost;
  EventWrapper<> onGameWonStateEntered;
  // The pause screen opened (game time stopped) and closed (time runs again).
  EventWrapper<> onGamePaused;
  EventWrapper<> onGameResumed;
  EventWrapper<> onUpgradeAreaEntered;
  EventWrapper<> onUpgradeAreaExited;
  EventWrapper<> onGunUpgradeAreaEntered;
  EventWrapper<> onGunUpgradeAreaExited;
  EventWrapper<> onLandUnlocked;
  EventWrapper<> onBuildingCompleted;
  EventWrapper<int> onPlayerXPUpdated;
  EventWrapper<> onDissolveChunkCreated;
  EventWrapper<> onDissolveChunkDestroyed;
  EventWrapper<> onLandChunkCreated;
  EventWrapper<> onLandChunkDestroyed;
  EventWrapper<ProjectileDamageTrigger*> onOxygenDamageDealt;
  EventWrapper<TetherController*> onTetherCreate;
  EventWrapper<TetherController*> onTetherAreaEnter;
  EventWrapper<TetherController*> onTetherAreaExit;
  EventWrapper<TetherController*> onTetherDestroy;
};

}  // namespace vorn
