#pragma once
// The game scene's GameFlow: the subsystems' view of the level flow
// (flow/LevelFlow.h), asked at every call; the character's death and the
// winning hand-in point take the flow's transitions through it.

#include "core/GameFlow.h"

namespace vorn {

class GameFlowStates : public GameFlow {
  ENGINE_COMPONENT(GameFlowStates)

 public:
  bool IsPlaying() const override;
  bool IsWon() const override;
  bool IsLost() const override;
  void EnterLostState(const std::string& cause) override;
  void EnterWonState() override;
};

}  // namespace vorn
