#pragma once
// The game scene's GameFlow: the subsystems' view of the flow's states, read
// from the states' own scene instances at every call.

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
