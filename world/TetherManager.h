#pragma once
// Keeps the one current area tether attached to the player's socket: entering
// another tether's area moves the line there, leaving an area detaches that
// tether only. The first tether to register is attached at once, wherever the
// player stands. Manual tethers are attached and detached by authored calls.
//
// Tethers are held by Refs, so one that is destroyed reads none and is
// skipped; nothing announces a tether's destruction.

#include <vector>

#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace vorn {

class TetherController;

class TetherManager : public SceneSingleton<TetherManager> {
  ENGINE_COMPONENT(TetherManager)

 public:
  // Before every tether, so it listens when the first one raises its creation.
  static constexpr int kExecutionOrder = -100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  engine::Ref<TetherController> currentTether;
  engine::Ref<engine::Object> playerSocket;
  std::vector<engine::Ref<TetherController>> tetherControllers;

  void Awake() override;

  void Initialize();
  // Looks the socket up again and moves every attached area tether onto it.
  void FindPlayerSocket();
  void ManualTetherAttach(TetherController* tether);
  void ManualTetherDetach(TetherController* tether);

  void AddController(TetherController* tether);
  void OnTetherAreaEntered(TetherController* tether);
  void OnTetherAreaExited(TetherController* tether);
  void RemoveController(TetherController* controller);
  void AttachRemainingListeners();
};

}  // namespace vorn
