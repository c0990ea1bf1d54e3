/*
 * Runs play by being switched on and off: enabling it enables the player, and disabling it saves
 * progress and disables the player again. Awake starts it disabled and listens for the character's
 * death, which is passed to LevelFlow as a transition, so the decision to leave play is made
 * there.
 */
#include "flow/GameState.h"

#include "character/Player.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"
#include "flow/LevelFlow.h"

namespace vorn {

void GameState::Awake() {
  SetEnabled(false);
  if (Player* player = Player::SceneInstance()) player->SetEnabled(false);
  if (playerCharacter) {
    playerCharacter->onCharacterDied.AddListener({this, &GameState::OnPlayerCharacterDied});
  } else {
    engine::Log::Error("GameState on '" + GetObject().Name() + "' has no playerCharacter");
  }
}

void GameState::OnEnable() {
  if (Player* player = Player::SceneInstance()) player->SetEnabled(true);
}

void GameState::OnDisable() {
  StoreProgress();
  if (Player* player = Player::SceneInstance()) player->SetEnabled(false);
}

void GameState::OnApplicationPause(bool paused) {
  // Outside play there is nothing new to store, because leaving play has already saved through
  // OnDisable.
  if (paused && IsActiveAndEnabled()) StoreProgress();
}

void GameState::StoreProgress() {
  SaveDataManager* save = SaveDataManager::SceneInstance();
  if (!save) return;
  StoreResources(*save);
  save->SaveLandData();
}

// Without a character this leaves the saved amounts alone, while StoreProgress still goes on to
// write the land data.
void GameState::StoreResources(SaveDataManager& save) {
  if (!playerCharacter) return;
  // One moment: money, rock and wood are never stored from two.
  auto moment = save.BeginMoment();
  save.SetCurrentMoney(playerCharacter->Money());
  save.SetCurrentRock(playerCharacter->CurrentRockAmount());
  save.SetCurrentWood(playerCharacter->CurrentWoodAmount());
}

void GameState::OnPlayerCharacterDied() {
  LevelFlow::Take(LevelTransition::CharacterDied);
}

}  // namespace vorn
