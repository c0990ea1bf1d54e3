#include "flow/LevelFlow.h"

#include "character/Character.h"
#include "core/GameEvents.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameWonState.h"
#include "flow/LevelManager.h"
#include "flow/MainMenuState.h"
#include "flow/PauseState.h"

namespace vorn {

namespace {

using Op = LevelFlowStep::Op;
using Phase = LevelPhase;

constexpr LevelFlowStep Enter(Phase p) {
  return {Op::Enter, p};
}
constexpr LevelFlowStep Leave(Phase p) {
  return {Op::Leave, p};
}
constexpr LevelFlowStep Do(Op op) {
  return {op};
}
constexpr LevelFlowStep Raise(EventWrapper<> GameEvents::*event) {
  return {Op::Raise, Phase::Loading, event};
}

void SetStateEnabled(Phase phase, bool enabled) {
  if (engine::Component* state = LevelFlow::StateOf(phase)) state->SetEnabled(enabled);
}

void Run(const LevelFlowStep& step, const std::string& cause) {
  switch (step.op) {
    case Op::Enter:
    case Op::Leave:
      SetStateEnabled(step.phase, step.op == Op::Enter);
      return;
    case Op::EnableCharacter:
      if (Character* character = Character::SceneInstance()) character->SetEnabled(true);
      return;
    case Op::ShowCause: {
      GameLostState* lost = GameLostState::SceneInstance();
      if (lost && lost->deathNotification) lost->deathNotification->text = cause;
      return;
    }
    case Op::Raise:
      if (GameEvents* events = GameEvents::SceneInstance()) (events->*step.event).Invoke();
      return;
    case Op::LoadGameScene:
      if (engine::Runtime* rt = engine::Runtime::Current())
        rt->LoadScene(LevelManager::kGameSceneIndex);
      return;
  }
}

}  // namespace

std::span<const LevelFlowTransition> LevelFlow::Table() {
  static const std::vector<LevelFlowTransition> table = {
      // The level manager's creation step, whatever its authored flag.
      {LevelTransition::LoadingStarted,
       "LoadingStarted",
       std::nullopt,
       {Leave(Phase::MainMenu), Leave(Phase::Playing), Leave(Phase::Lost), Leave(Phase::Won),
        Leave(Phase::Paused)}},
      {LevelTransition::LoadingDone,
       "LoadingDone",
       Phase::Loading,
       {Do(Op::EnableCharacter), Leave(Phase::Loading), Enter(Phase::MainMenu),
        Raise(&GameEvents::onLevelGenerationComplete)}},
      {LevelTransition::PlayStarted,
       "PlayStarted",
       Phase::MainMenu,
       {Leave(Phase::MainMenu), Enter(Phase::Playing)}},
      // The lost state's own entry shows the cause, takes the player's
      // control and raises onGameLost, all within this call.
      {LevelTransition::LostEntered,
       "LostEntered",
       std::nullopt,
       {Do(Op::ShowCause), Enter(Phase::Lost)}},
      // Heard after LostEntered: leaving play stores the progress; the lost
      // state is already on, so entering it again does nothing.
      {LevelTransition::CharacterDied,
       "CharacterDied",
       std::nullopt,
       {Leave(Phase::Playing), Enter(Phase::Lost)}},
      // Play stays on through the won phase and stores when the scene is left.
      {LevelTransition::WonEntered, "WonEntered", std::nullopt, {Enter(Phase::Won)}},
      {LevelTransition::Reloaded, "Reloaded", std::nullopt, {Do(Op::LoadGameScene)}},
      // Leaving play stores the progress and takes the stick away; the pause
      // state then stops game time and raises onGamePaused.
      {LevelTransition::PauseOpened,
       "PauseOpened",
       Phase::Playing,
       {Leave(Phase::Playing), Enter(Phase::Paused)}},
      // Time runs again and the game screen comes back before the stick.
      {LevelTransition::PauseClosed,
       "PauseClosed",
       Phase::Paused,
       {Leave(Phase::Paused), Raise(&GameEvents::onGameResumed), Enter(Phase::Playing)}},
      // As a retry after a loss, without the loss: the progress was stored on
      // pausing, and the level's scene is loaded again.
      {LevelTransition::PauseRestarted,
       "PauseRestarted",
       Phase::Paused,
       {Leave(Phase::Paused), Do(Op::LoadGameScene)}},
  };
  return table;
}

const LevelFlowTransition& LevelFlow::Row(LevelTransition transition) {
  for (const LevelFlowTransition& row : Table()) {
    if (row.transition == transition) return row;
  }
  // Every LevelTransition has its row (the flow's table test walks them).
  return Table().front();
}

engine::Component* LevelFlow::StateOf(LevelPhase phase) {
  switch (phase) {
    case Phase::Loading: {
      engine::Runtime* rt = engine::Runtime::Current();
      return rt ? rt->FindObjectOfType<LevelManager>() : nullptr;
    }
    case Phase::MainMenu:
      return MainMenuState::SceneInstance();
    case Phase::Playing:
      return GameState::SceneInstance();
    case Phase::Lost:
      return GameLostState::SceneInstance();
    case Phase::Won:
      return GameWonState::SceneInstance();
    case Phase::Paused:
      return PauseState::SceneInstance();
    case Phase::kCount:
      break;
  }
  return nullptr;
}

std::string_view LevelFlow::PhaseName(LevelPhase phase) {
  switch (phase) {
    case Phase::Loading:
      return "Loading";
    case Phase::MainMenu:
      return "MainMenu";
    case Phase::Playing:
      return "Playing";
    case Phase::Lost:
      return "Lost";
    case Phase::Won:
      return "Won";
    case Phase::Paused:
      return "Paused";
    case Phase::kCount:
      break;
  }
  return "?";
}

bool LevelFlow::In(LevelPhase phase) {
  const engine::Component* state = StateOf(phase);
  return state && state->Enabled();
}

bool LevelFlow::Take(LevelTransition transition, const std::string& cause) {
  const LevelFlowTransition& row = Row(transition);
  if (row.from && !In(*row.from)) {
    engine::Log::Error("LevelFlow: " + std::string(row.name) + " is not allowed outside " +
                       std::string(PhaseName(*row.from)));
    return false;
  }
  for (const LevelFlowStep& step : row.steps)
    Run(step, cause);
  return true;
}

}  // namespace vorn
