#pragma once
// A coin exchange: a hand-in point that, each time the character stops paying,
// sends back one coin per unit taken, one every GameSettings::blockMonetizeTime
// of game time. Each coin is credited as it is launched (the flying coin is
// only a visual). Paying again during a payout suspends it; the paid record,
// and with it the price, starts afresh only after a payout has finished.

#include "economy/ResourceHandInPoint.h"
#include "engine/routine/Routine.h"

namespace vorn {

class Monetizer : public ResourceHandInPoint {
  ENGINE_COMPONENT(Monetizer)

 public:
  void OnEnable() override;

  void IncrementReward(ResourceType type);
  void HandleCoinSending(bool handingIn);

  int coinReward = 0;
  engine::WaitSeconds coinIntervalSeconds;
  engine::RoutineHandle payingOutRoutine;

 private:
  engine::Routine SendingCoins();
  engine::Object& CoinSource();

  bool listenersAdded_ = false;
};

}  // namespace vorn
