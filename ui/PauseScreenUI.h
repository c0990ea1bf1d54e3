#pragma once
// The pause screen's own controls: the Sound, Music, Vibration and hand
// toggles, each showing its state on its label ("SOUND: ON"), and the game's
// version. Resume and Restart level belong to the flow (flow/PauseControl).
// A toggle keeps the change at once (ui/PlayerSettings.h).

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

struct PlayerSettings;

class PauseScreenUI : public engine::Component {
  ENGINE_COMPONENT(PauseScreenUI)

 public:
  // The version of this build, from the project's version in the build.
  static std::string_view GameVersion();

  void OnEnable() override;

  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  void ToggleLeftHanded();

  engine::Ref<engine::UiLabel> soundLabel;
  engine::Ref<engine::UiLabel> musicLabel;
  engine::Ref<engine::UiLabel> vibrationLabel;
  engine::Ref<engine::UiLabel> handLabel;
  engine::Ref<engine::UiLabel> versionLabel;

 private:
  void Change(bool PlayerSettings::*setting);
  void ShowSettings(const PlayerSettings& settings);
};

}  // namespace vorn
