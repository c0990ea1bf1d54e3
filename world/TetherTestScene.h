#pragma once
// Test support for tethers: the root test world (core/TestWorld.h) stepping
// one physics step per frame with no gravity, the game's event table, a
// tether manager, the player's socket and a player body that enters trigger
// volumes.

#include <string>

#include "core/GameEvents.h"
#include "core/TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "world/TetherController.h"
#include "world/TetherManager.h"

namespace vorn::testing {

struct TetherTestScene : TestWorld {
  explicit TetherTestScene(bool withManager = true) : TestWorld(0.02f) {
    physics->SetGravity(engine::Vec3(0));
    events = &t->CreateObject("Events").AddComponent<GameEvents>();
    player = &t->CreateObject("Player");
    player->SetTag("Player");
    player->AddComponent<engine::BoxCollider>();
    player->AddComponent<engine::Rigidbody>().isKinematic = true;
    socket = &player->AddChild("Socket");
    socket->SetTag("PlayerTetherSocket");
    socket->GetTransform().SetLocalPosition({0, 1, 0});
    MovePlayer({100, 0, 0});
    if (withManager) manager = &t->CreateObject("Tethers").AddComponent<TetherManager>();
  }

  void MovePlayer(engine::Vec3 position) { player->GetTransform().SetPosition(position); }

  // A tether whose trigger volume is a 6-unit box around `position`; its line
  // starts at a child one unit up.
  TetherController& AreaTether(const std::string& name, engine::Vec3 position,
                               bool manual = false) {
    engine::Object& o = t->CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.SetActive(false);
    auto& area = o.AddComponent<engine::BoxCollider>();
    area.size = engine::Vec3(6);
    area.isTrigger = true;
    engine::Object& top = o.AddChild("Top");
    top.GetTransform().SetLocalPosition({0, 1, 0});
    auto& tether = o.AddComponent<TetherController>();
    tether.tetherSource = &top;
    tether.controlledManually = manual;
    o.SetActive(true);
    return tether;
  }

  GameEvents* events = nullptr;
  engine::Object* player = nullptr;
  engine::Object* socket = nullptr;
  TetherManager* manager = nullptr;
};

}  // namespace vorn::testing
