#pragma once
// The in-game HUD on the game screen: the level number, the wood, rock and
// money counters, the oxygen gauge, the analog stick and the two upgrade
// panels shown inside the matching areas.
//
// The screen manager keeps the game screen's object inactive except while it
// is shown, so the controller is enabled with the screen and disabled when it
// goes; its first frame, where the stick is handed to the player character,
// comes when the game screen first shows. The won state disables it too.
//
// Every enabling adds the area and won-state listeners again and nothing
// removes them: each handler only writes a label or shows a panel, so a
// repeated call changes nothing.

#include "character/UIAnalogStick.h"
#include "core/SceneSingleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSlider.h"

namespace vorn {

class GameUIController : public SceneSingleton<GameUIController> {
  ENGINE_COMPONENT(GameUIController)

 public:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // The UIAnalogStick on `analogStick`, or null.
  vorn::UIAnalogStick* AnalogStick() const;

  // Listeners.
  void OnUpgradeAreaEntered();
  void OnUpgradeAreaExited();
  void OnGunUpgradeAreaEntered();
  void OnGunUpgradeAreaExited();
  // Nothing shows experience or the start of oxygen loss yet.
  void OnPlayerXPUpdated(int newXP) {}
  void TrackOxygen() {}

  engine::Ref<engine::UiLabel> currentLevelText;
  engine::Ref<engine::Object> analogStick;
  engine::Ref<engine::UiLabel> playerWoodText;
  // The rock counter.
  engine::Ref<engine::UiLabel> playerRockTest;
  engine::Ref<engine::UiLabel> playerMoneyText;
  // Nothing writes it.
  engine::Ref<engine::UiLabel> playerXPLevelText;
  engine::Ref<engine::UiSlider> playerOxygenSlider;
  engine::Ref<engine::Object> upgradeUI;
  engine::Ref<engine::Object> gunUpgradeUI;

 private:
  void WriteCurrentLevel();
};

}  // namespace vorn
