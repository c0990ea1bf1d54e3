/*
 * Gathers the flow's states as plain components and steers a test from the main menu into play and
 * on to the won screen. AddFlowStates builds its own states on a host object, while
 * SceneFlowStates asks LevelFlow for those already in the loaded scene. PlayShippedGame installs
 * the content, loads the first scene and hands over to TouchToPlay, which waits on MainMenuShown
 * before it taps.
 */
#include "testing/FlowStates.h"

#include "character/PlayerCharacter.h"
#include "flow/GameFlowStates.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameWonState.h"
#include "flow/LevelFlow.h"
#include "flow/MainMenuState.h"
#include "testing/ShippedContent.h"
#include "ui/UIManager.h"

namespace vorn::testing {

FlowStates AddFlowStates(engine::Object& host, engine::Component& player) {
  // A `player` of another type gives null here, and both the game and the lost state then hold no
  // character.
  auto* character = dynamic_cast<PlayerCharacter*>(&player);
  FlowStates states;
  auto& game = host.AddComponent<GameState>();
  game.playerCharacter = character;
  auto& lost = host.AddComponent<GameLostState>();
  lost.playerCharacter = character;
  states.deathNotification = &host.AddChild("DeathNotification").AddComponent<engine::UiLabel>();
  lost.deathNotification = states.deathNotification;
  states.game = &game;
  states.lost = &lost;
  states.won = &host.AddComponent<GameWonState>();
  host.AddComponent<GameFlowStates>();
  // No main menu is made on `host`, so `mainMenu` stays null in this result.
  return states;
}

FlowStates SceneFlowStates() {
  FlowStates states;
  states.mainMenu = LevelFlow::StateOf(LevelPhase::MainMenu);
  states.game = LevelFlow::StateOf(LevelPhase::Playing);
  states.lost = LevelFlow::StateOf(LevelPhase::Lost);
  states.won = LevelFlow::StateOf(LevelPhase::Won);
  // Without a GameLostState in the scene the label pointer keeps its null default.
  if (const GameLostState* lost = GameLostState::SceneInstance())
    states.deathNotification = lost->deathNotification.Get();
  return states;
}

bool MainMenuShown() {
  const MainMenuState* menu = MainMenuState::SceneInstance();
  return menu && menu->uiTransitionToMainMenuScreenComplete;
}

bool TouchToPlay(engine::testing::TestRuntime& t) {
  if (!t.RunUntil([] { return MainMenuShown(); }, 1200)) return false;
  t.Press({270, 800});
  // The frame between press and release lets the game run once with the finger down.
  t.Frame();
  t.Release();
  // A scene without a play state never starts play.
  return t.RunUntil([] { return LevelFlow::In(LevelPhase::Playing); }, 600);
}

bool PlayShippedGame(engine::testing::TestRuntime& t) {
  InstallShippedContent(t.rt());
  // Scene 0 is looked up in the build list installed just above, so the content has to come first.
  t->LoadSceneNow(0);
  t.Frame();
  return TouchToPlay(t);
}

bool WinAndShowWonScreen(engine::testing::TestRuntime& t) {
  engine::Component* won = LevelFlow::StateOf(LevelPhase::Won);
  const UIManager* ui = t->FindObjectOfType<UIManager>();
  // Checked before the state is enabled, so a scene lacking either one is left as it was.
  if (!won || !ui) return false;
  won->SetEnabled(true);
  return t.RunUntil([&] { return ui->CurrentScreenType() == UIManager::ScreenType::GameWon; }, 600);
}

}  // namespace vorn::testing
