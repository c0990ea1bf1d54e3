/*
 * Counts down the time the sign stays up and hides it by deactivating its own object. Show refills
 * the countdown, Update spends it and Hide empties it.
 */
#include "ui/BackpackFullUI.h"

#include "character/camera/GameCamera.h"
#include "core/AssetAccessor.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void BackpackFullUI::Awake() {
  GetObject().SetActive(false);
}

void BackpackFullUI::Update() {
  // Going inactive ends the frames after this one; this one still turns the pivot.
  if (showTimeLeft <= 0) GetObject().SetActive(false);
  // Subtracted after the test above, so a countdown that reaches 0 in this frame hides the sign in
  // the next.
  showTimeLeft -= GetRuntime().GetTime().deltaTime;
  OrientPivot();
}

void BackpackFullUI::Show() {
  const GameSettings* settings = AssetAccessor::Settings();
  // Without settings the time is 0, and the next Update hides the sign again.
  showTimeLeft = settings ? settings->backpackFullUIShowTime : 0;
  GetObject().SetActive(true);
}

void BackpackFullUI::Hide() {
  showTimeLeft = 0;
  GetObject().SetActive(false);
}

void BackpackFullUI::OrientPivot() {
  engine::Transform* pivot = GetTransform().Parent();
  if (!pivot) return;
  const GameCamera* camera = GameCamera::SceneInstance();
  if (camera && camera->IsThirdPersonCameraEnabled()) {
    pivot->SetLocalRotation(engine::math::Identity());
    return;
  }
  // The target is offset along the world's forward axis, so the character's own rotation drops
  // out.
  pivot->LookAt(pivot->Position() + engine::math::kForward);
}

}  // namespace vorn
