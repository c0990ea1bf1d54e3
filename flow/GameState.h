#pragma once
// Play itself: enabled from the main menu until the character dies (or the
// scene goes away). Leaving it stores the character's money, rock and wood
// and the land-data file; so does sending the application to the background
// while it runs, since a phone may end a background app without notice.

#include "character/PlayerCharacter.h"
#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"

namespace vorn {

class SaveDataManager;

class GameState : public SceneSingleton<GameState> {
  ENGINE_COMPONENT(GameState)

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  void OnPlayerCharacterDied();
  // Money, rock and wood of the character, then the land-data file.
  void StoreProgress();
  // Money, rock and wood of the character, in one moment of the store.
  void StoreResources(SaveDataManager& save);

  engine::Ref<PlayerCharacter> playerCharacter;
};

}  // namespace vorn
