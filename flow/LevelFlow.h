#pragma once
// The level flow in one place: its phases, the transitions allowed between
// them and the steps each transition takes, in order. The drawing is in
// flow/README.md; the table is Table() in flow/LevelFlow.cpp.
//
// Each phase is a state component that is enabled exactly while the game is
// in that phase. Phases may overlap: play stays on through the won phase.
// The states start switched off (each in its own creation step) and do their
// own work when entered or left (OnEnable, OnDisable); who switches whom on
// and off is only here. Every site that moves the flow takes a transition:
// the level manager, the main menu, the game and lost states, the win
// trigger, and, through core/GameFlow (flow/GameFlowStates), the character's
// death and the winning hand-in point.
//
// A transition whose `from` phase is not on is refused with an error line.
// Transitions without a `from` are open in every phase, as the game takes
// them from contacts and calls that can come at any time.
//
// Adding a phase: a LevelPhase value before kCount, its state component in
// StateOf and its name in PhaseName (flow/LevelFlow.cpp), then the
// transitions into and out of it in Table().

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventWrapper.h"

namespace engine {
class Component;
}

namespace vorn {

class GameEvents;

enum class LevelPhase {
  Loading,   // LevelManager
  MainMenu,  // MainMenuState
  Playing,   // GameState
  Lost,      // GameLostState
  Won,       // GameWonState
  Paused,    // PauseState: the pause screen, game time stopped
  kCount
};

enum class LevelTransition {
  LoadingStarted,  // the level manager's creation: every state off
  LoadingDone,     // level built and minimum loading time over
  PlayStarted,     // the game screen and the game camera are in place
  LostEntered,     // GameLostState.Enter(cause): the character's death
  CharacterDied,   // GameState's listener on the character's onCharacterDied
  WonEntered,      // a win trigger or a winning hand-in point
  Reloaded,        // LevelManager.ReloadLevel(): the game scene again
  PauseOpened,     // the pause button, the back key or a lost focus, in play
  PauseClosed,     // Resume (or the back key) on the pause screen
  PauseRestarted,  // Restart level on the pause screen
};

struct LevelFlowStep {
  enum class Op {
    Enter,            // enable the state of `phase`
    Leave,            // disable the state of `phase`
    EnableCharacter,  // the Character scene instance
    ShowCause,        // the cause of death on the lost state's label
    Raise,            // the scene event `event`
    LoadGameScene,    // at the end of the frame, replacing this one
  };
  Op op;
  LevelPhase phase = LevelPhase::Loading;
  EventWrapper<> GameEvents::*event = nullptr;
};

struct LevelFlowTransition {
  LevelTransition transition;
  std::string_view name;
  std::optional<LevelPhase> from;  // none: open in every phase
  std::vector<LevelFlowStep> steps;
};

class LevelFlow {
 public:
  // Every allowed transition with its steps, in the order they are taken.
  static std::span<const LevelFlowTransition> Table();
  static const LevelFlowTransition& Row(LevelTransition transition);

  // The state component of `phase` in the loaded scene, or null.
  static engine::Component* StateOf(LevelPhase phase);
  static std::string_view PhaseName(LevelPhase phase);
  // The phase's state is enabled.
  static bool In(LevelPhase phase);

  // Takes the steps of `transition` when it is allowed now; false when it
  // was refused. `cause` is what a ShowCause step writes.
  static bool Take(LevelTransition transition, const std::string& cause = {});
};

}  // namespace vorn
