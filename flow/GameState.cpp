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
  if (paused && IsActiveAndEnabled()) StoreProgress();
}

void GameState::StoreProgress() {
  SaveDataManager* save = SaveDataManager::SceneInstance();
  if (!save) return;
  if (playerCharacter) {
    save->SetCurrentMoney(playerCharacter->Money());
    save->SetCurrentRock(playerCharacter->CurrentRockAmount());
    save->SetCurrentWood(playerCharacter->CurrentWoodAmount());
  }
  save->SaveLandData();
}

void GameState::OnPlayerCharacterDied() {
  LevelFlow::Take(LevelTransition::CharacterDied);
}

}  // namespace vorn
