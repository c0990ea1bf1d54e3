/*
 * Fills the HUD in two ways: Update polls the character for the counters and the gauge, while
 * events from the scene open the panels and refresh the level label. OnEnable puts the panels,
 * stick and label into their starting state before it subscribes, and Start hands the stick to the
 * player. Scene singletons and widget references are checked before use, so a scene without one of
 * them just leaves that part alone.
 */
#include "ui/GameUIController.h"

#include <array>
#include <charconv>
#include <string_view>

#include "character/Character.h"
#include "character/PlayerCharacter.h"
#include "core/GameEvents.h"
#include "core/SaveDataManager.h"

namespace vorn {

namespace {

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
  if (object) object->SetActive(active);
}

// Runs every frame for the counters: a label already showing the value is left
// alone, and the digits are formatted on the stack.
void WriteNumber(const engine::Ref<engine::UiLabel>& label, int value) {
  if (!label) return;
  // The longest int, -2147483648, takes 11 characters, so 16 leave room and to_chars can't run out
  // of space.
  std::array<char, 16> digits{};
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  const std::string_view text(digits.data(), static_cast<size_t>(end - digits.data()));
  if (label->text != text) label->text = text;
}

}  // namespace

void GameUIController::Awake() {
  if (GameEvents* events = GameEvents::SceneInstance())
    events->onPlayerXPUpdated.AddListener({this, &GameUIController::OnPlayerXPUpdated});
}

void GameUIController::OnEnable() {
  // Update doesn't touch this label, so it is written here and then again by the won-state event.
  WriteCurrentLevel();
  SetActive(analogStick, true);
  SetActive(upgradeUI, false);
  SetActive(gunUpgradeUI, false);
  if (GameEvents* events = GameEvents::SceneInstance()) {
    // The won state has advanced the level by then: the label names the next one.
    events->onGameWonStateEntered.AddListener({this, &GameUIController::WriteCurrentLevel});
    events->onUpgradeAreaEntered.AddListener({this, &GameUIController::OnUpgradeAreaEntered});
    events->onGunUpgradeAreaEntered.AddListener({this, &GameUIController::OnGunUpgradeAreaEntered});
    events->onUpgradeAreaExited.AddListener({this, &GameUIController::OnUpgradeAreaExited});
    events->onGunUpgradeAreaExited.AddListener({this, &GameUIController::OnGunUpgradeAreaExited});
  }
  if (Character* character = Character::SceneInstance())
    character->onOxygenLossStarted.AddListener({this, &GameUIController::TrackOxygen});
}

void GameUIController::Start() {
  // Only a PlayerCharacter takes a stick; with another kind of Character, or none, nothing is
  // handed over.
  auto* player = dynamic_cast<PlayerCharacter*>(Character::SceneInstance());
  if (player) player->SetUIAnalogStick(AnalogStick());
}

void GameUIController::Update() {
  const Character* character = Character::SceneInstance();
  // Without a character the counters and gauge keep what they last showed.
  if (!character) return;
  WriteNumber(playerWoodText, character->CurrentWoodAmount());
  WriteNumber(playerRockTest, character->CurrentRockAmount());
  WriteNumber(playerMoneyText, character->Money());
  if (playerOxygenSlider)
    playerOxygenSlider->SetValue(character->CurrentOxygen() / character->MaximumOxygen());
}

void GameUIController::OnDisable() {
  // The won state disables this component, so the stick has to be hidden here; OnEnable shows it
  // again.
  SetActive(analogStick, false);
}

vorn::UIAnalogStick* GameUIController::AnalogStick() const {
  return analogStick ? analogStick->GetComponent<vorn::UIAnalogStick>() : nullptr;
}

void GameUIController::OnUpgradeAreaEntered() {
  SetActive(upgradeUI, true);
}

void GameUIController::OnUpgradeAreaExited() {
  SetActive(upgradeUI, false);
}

void GameUIController::OnGunUpgradeAreaEntered() {
  SetActive(gunUpgradeUI, true);
}

void GameUIController::OnGunUpgradeAreaExited() {
  SetActive(gunUpgradeUI, false);
}

// Without save data the label keeps its text.
void GameUIController::WriteCurrentLevel() {
  if (const SaveDataManager* save = SaveDataManager::SceneInstance())
    WriteNumber(currentLevelText, save->CurrentLevel());
}

}  // namespace vorn
