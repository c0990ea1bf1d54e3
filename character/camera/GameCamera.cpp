/*
 * Enables one follow behaviour and disables the other. Awake decides from the settings;
 * ToggleCameraType goes by which behaviour is enabled, not by the setting, and writes the new type
 * back. Without settings the authored flags stand, and a toggle still swaps the behaviours.
 */
#include "character/camera/GameCamera.h"

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/log/Log.h"

namespace vorn {

void GameCamera::Awake() {
  if (!topDownCamera || !thirdPersonCamera) {
    engine::Log::Error("GameCamera on '" + GetObject().Name() + "' is missing a follow camera");
    return;
  }
  const GameSettings* settings = AssetAccessor::Settings();
  if (!settings) return;
  // A value that matches neither case leaves both behaviours as authored.
  switch (settings->CameraType1()) {
    case GameSettings::CameraType::TopDown:
      topDownCamera->SetEnabled(true);
      thirdPersonCamera->SetEnabled(false);
      break;
    case GameSettings::CameraType::ThirdPerson:
      topDownCamera->SetEnabled(false);
      thirdPersonCamera->SetEnabled(true);
      break;
  }
}

bool GameCamera::IsThirdPersonCameraEnabled() const {
  return thirdPersonCamera && thirdPersonCamera->Enabled();
}

void GameCamera::ToggleCameraType() {
  GameSettings* settings = AssetAccessor::Settings();
  // Third person is tested first, so if both are enabled the toggle ends in top-down.
  if (IsThirdPersonCameraEnabled()) {
    if (topDownCamera) topDownCamera->SetEnabled(true);
    thirdPersonCamera->SetEnabled(false);
    if (settings) settings->SetCameraType1(GameSettings::CameraType::TopDown);
  } else if (topDownCamera && topDownCamera->Enabled()) {
    topDownCamera->SetEnabled(false);
    if (thirdPersonCamera) thirdPersonCamera->SetEnabled(true);
    if (settings) settings->SetCameraType1(GameSettings::CameraType::ThirdPerson);
  }
}

}  // namespace vorn
