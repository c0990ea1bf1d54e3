#include "ui/MoveHint.h"

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "core/SaveDataManager.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {
namespace {

// The share of one loop spent pressing, dragging and lifting off.
constexpr float kPressEnd = 0.15f;
constexpr float kDragEnd = 0.7f;
constexpr float kLiftEnd = 0.9f;

float Smooth(float t) {
  return t * t * (3 - 2 * t);
}

}  // namespace

bool MoveHint::Learned() const {
  return engine::Persistence::Of(GetRuntime()).Store().GetInt(kLearnedKey, 0) != 0;
}

void MoveHint::OnEnable() {
  // The first showing of the game screen decides; a later one (after the
  // won screen, say) only goes on with what was decided.
  if (!started_) {
    started_ = true;
    const SaveDataManager* save = SaveDataManager::SceneInstance();
    const Character* character = Character::SceneInstance();
    const bool firstPlay = save && save->CurrentLevel() == level && !Learned();
    if (firstPlay && character) startPosition_ = character->GetTransform().Position();
    showing_ = firstPlay && character;
  }
  Show(showing_);
}

void MoveHint::OnValidate() {
  if (loopSeconds < 0.2f) loopSeconds = 0.2f;
  if (learnDistance < 0) learnDistance = 0;
}

void MoveHint::Update() {
  if (!showing_) return;
  if (Travelled() >= learnDistance) {
    Learn();
    return;
  }
  clock_ += GetRuntime().GetTime().unscaledDeltaTime;
  Animate();
}

float MoveHint::Travelled() const {
  const Character* character = Character::SceneInstance();
  if (!character) return 0;
  const engine::Vec3 d = character->GetTransform().Position() - startPosition_;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

void MoveHint::Learn() {
  engine::Persistence::Of(GetRuntime()).Store().SetInt(kLearnedKey, 1);
  showing_ = false;
  Show(false);
}

void MoveHint::Show(bool show) {
  if (panel) panel->SetActive(show);
  if (show) Animate();
}

// Press at dragFrom, drag to dragTo, lift off there (fading), a short rest.
void MoveHint::Animate() {
  engine::UiRect* rect = hand.Get();
  if (!rect) return;
  const float t = std::fmod(clock_, loopSeconds) / loopSeconds;
  const float drag = Smooth(std::clamp((t - kPressEnd) / (kDragEnd - kPressEnd), 0.0f, 1.0f));
  const engine::Vec2 at = dragFrom + (dragTo - dragFrom) * drag;
  rect->SetAnchoredPosition({at.x, at.y, 0});
  float alpha = 1;
  if (t < kPressEnd) alpha = t / kPressEnd;
  if (t > kDragEnd) alpha = std::max(0.0f, 1 - (t - kDragEnd) / (kLiftEnd - kDragEnd));
  if (auto* image = rect->GetObject().GetComponent<engine::UiImage>()) image->color.a = alpha;
}

}  // namespace vorn
