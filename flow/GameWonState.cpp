#include "flow/GameWonState.h"

#include "character/Character.h"
#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/Saturating.h"
#include "core/SaveDataManager.h"
#include "flow/GameState.h"
#include "ui/GameUIController.h"

namespace vorn {

void GameWonState::Awake() {
  SetEnabled(false);
}

void GameWonState::OnEnable() {
  StartRoutine(Won());
}

engine::Routine GameWonState::Won() {
  if (Character* character = Character::SceneInstance()) character->SetEnabled(false);
  if (GameUIController* hud = GameUIController::SceneInstance()) hud->SetEnabled(false);
  const GameSettings* settings = AssetAccessor::Settings();
  co_await engine::WaitSeconds{settings ? settings->GameWonScreenPopUpDelay() : 0.0f};

  if (SaveDataManager* save = SaveDataManager::SceneInstance()) {
    GameState* game = GameState::SceneInstance();
    {
      // The next level and what this one was won with: one moment, so a
      // kill leaves the store before the win or after it, never between.
      auto moment = save->BeginMoment();
      save->SetCurrentLevel(SaturatingAdd(save->CurrentLevel(), 1));
      if (game) game->StoreResources(*save);
    }
    int cycle = settings ? settings->Levels().CycleLength() : 0;
    // An empty level list has no cycle (the settings check reports it). The
    // counter now names the next level: the land file follows the store, so
    // a process ended before the scene is left keeps this cycle's plots.
    if (cycle > 0 && save->CurrentLevel() % cycle == 1) {
      save->WipeLevelData();
    } else {
      save->SaveLandData();
    }
    // A store lost later falls back to this moment rather than to level 1.
    save->KeepLastGoodCopy();
  }
  if (GameEvents* events = GameEvents::SceneInstance()) events->onGameWonStateEntered.Invoke();
}

}  // namespace vorn
