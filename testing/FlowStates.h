#pragma once
// The level flow's states for the game's tests below the flow: the real
// GameState, GameLostState and GameWonState (and the scene's GameFlow over
// them), reached as plain components so a test never names a flow type.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiLabel.h"

namespace vorn::testing {

struct FlowStates {
  engine::Component* mainMenu = nullptr;
  engine::Component* game = nullptr;
  engine::Component* lost = nullptr;
  engine::Component* won = nullptr;
  // Where the lost state writes the cause of death.
  engine::UiLabel* deathNotification = nullptr;
};

// Adds the game, lost and won states and the GameFlow to `host`, wired to the
// player character `player` (a PlayerCharacter) and a death-notification
// label on a child of `host`; every state starts disabled.
FlowStates AddFlowStates(engine::Object& host, engine::Component& player);

// The states of the loaded game scene.
FlowStates SceneFlowStates();
// The loaded game scene's main menu is in place and waits for its first touch.
bool MainMenuShown();
// From loading through the main menu's first touch (a tap at the menu's
// centre-bottom) until play begins; false when either wait runs out.
bool TouchToPlay(engine::testing::TestRuntime& t);
// The shipped game from its preload scene through the first touch (the
// runtime's store decides the level); false when play never begins.
bool PlayShippedGame(engine::testing::TestRuntime& t);
// Wins the level in play: the won state comes on and the run goes on until
// the won screen is in place; false when it never is.
bool WinAndShowWonScreen(engine::testing::TestRuntime& t);

}  // namespace vorn::testing
