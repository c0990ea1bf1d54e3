#pragma once
// The lost state: entered on the character's death; shows the cause, takes
// control away from the player and announces onGameLost.

#include <string>

#include "character/PlayerCharacter.h"
#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

class GameLostState : public SceneSingleton<GameLostState> {
  ENGINE_COMPONENT(GameLostState)

 public:
  void Awake() override;
  void OnEnable() override;

  // Shows `cause` on the lost screen and enters the state.
  void Enter(const std::string& cause);

  engine::Ref<PlayerCharacter> playerCharacter;
  engine::Ref<engine::UiLabel> deathNotification;
};

}  // namespace vorn
