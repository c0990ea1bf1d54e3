#pragma once
// Test support for the character: the core test world (real physics, a store
// in a temporary folder, packaged settings), the scene singletons the character
// talks to (events, save data, the game, lost and won states), a floor whose
// top is at height 0, and the player character built as the game scene has it,
// standing on the floor, enabled and past its first frame.

#include <memory>
#include <string>

#include "character/OxygenWarningNotice.h"
#include "character/PlayerCharacter.h"
#include "character/PlayerCharacterRig.h"
#include "core/CoreTestWorld.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "testing/FlowStates.h"

namespace vorn::testing {

inline std::shared_ptr<GameSettings> CharacterSettings() {
  auto s = std::make_shared<GameSettings>();
  s->startingNumberOfBlocksInBackpack = 10;
  s->playerMaxRunSpeed = 5;
  s->characterTurnSensitivity = 90;
  s->characterTurnAnalogSensitivity = 120;
  s->pickupRadius = 2;
  s->pickupTurnSpeed = 5;
  s->blockMonetizeMinInterval = 0.05f;
  s->blockMonetizeMaxInterval = 0.5f;
  s->blockMonetizeIntervalIncreasePerBlock = 0.1f;
  s->oxygenLossPerSecond = 10;
  s->oxygenGainPerSecond = 20;
  s->costPerBackpackUpgrade = 50;
  s->playerXPPerResourceChunk = 2;
  s->playerXPPerBuilding = 30;
  s->playerXPPerLandUnlock = 40;
  s->onDrown = "You drowned!";
  s->onSuffocate = "You suffocated!";
  return s;
}

// The HUD's warning sits above the character (ui/ tests drive the real one):
// a stand-in that keeps what the character tells it.
struct WarningStandIn : OxygenWarningNotice {
  ENGINE_COMPONENT(WarningStandIn)

 public:
  void SetPercentOxygenLeft(int p) override { percent = p; }
  engine::UiImage* OxygenWarningImage() const override { return image.Get(); }
  int percent = -1;
  engine::Ref<engine::UiImage> image;
};

struct CharacterTestWorld : CoreTestWorld {
  // Feet on the floor: the origin is the capsule's centre.
  static constexpr float kStandingHeight = PlayerCharacterRig::kHeight / 2 + 0.02f;

  explicit CharacterTestWorld(std::shared_ptr<GameSettings> s = CharacterSettings())
      : CoreTestWorld(std::move(s)) {
    auto hero = PlayerCharacterRig::Create({0, kStandingHeight, 0});
    character = hero->GetComponent<PlayerCharacter>();
    auto managers = engine::Object::Create("GameManager");
    events = &managers->AddComponent<GameEvents>();
    save = &managers->AddComponent<SaveDataManager>();
    const FlowStates states = AddFlowStates(*managers, *character);
    game = states.game;
    lost = states.lost;
    won = states.won;
    deathNotification = states.deathNotification;
    t->AddToScene(std::move(managers));

    engine::Object& floor = t->CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};

    t->AddToScene(std::move(hero));
    character->SetEnabled(true);
    // Its first frame: Start restores the (empty) store; physics steps follow.
    Steps(1);
  }

  engine::Rigidbody& Body() { return *character->CharacterRigidbody(); }
  // Puts the character somewhere else on the floor.
  void MoveTo(float x, float z) { character->GetTransform().SetPosition({x, kStandingHeight, z}); }
  // A static trigger box with component T.
  template <class T>
  T& Volume(const std::string& name, engine::Vec3 center, engine::Vec3 size) {
    auto root = engine::Object::Create(name);
    root->GetTransform().SetPosition(center);
    auto& box = root->AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    T& marker = root->AddComponent<T>();
    t->AddToScene(std::move(root));
    return marker;
  }
  // A bare warning template (a label and an icon) as the settings' oxygenWarningUI.
  // An oxygen-warning template whose notice (below its root, as a laid-out
  // warning has it) keeps what the character tells it.
  void AddOxygenWarningTemplate() {
    auto warning = engine::Object::Create("OxygenWarning");
    auto& ui = warning->AddChild("Panel").AddComponent<WarningStandIn>();
    ui.image = &warning->AddChild("Icon").AddComponent<engine::UiImage>();
    settings->oxygenWarningUI = &t->GetResources().AddTemplate("OxygenWarning", std::move(warning));
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      t->Step(t->GetTime().fixedDeltaTime);
  }

  PlayerCharacter* character = nullptr;
  GameEvents* events = nullptr;
  SaveDataManager* save = nullptr;
  // The real flow states, as components.
  engine::Component* game = nullptr;
  engine::Component* lost = nullptr;
  engine::Component* won = nullptr;
  engine::UiLabel* deathNotification = nullptr;
};

}  // namespace vorn::testing
