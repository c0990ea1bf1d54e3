/*
 * Runs a small state machine once per late update: pick a plot, hide for good once it is paid,
 * otherwise follow it and show the sign by what the character carries. Price, payments and
 * backpack are read anew each time, so nothing has to notify the marker.
 */
#include "ui/PayHereMarker.h"

#include "core/SaveDataManager.h"
#include "economy/EconomyCharacter.h"
#include "economy/UnlockableLand.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {
namespace {

// The plot's own tally is asked first; the saved state counts as well, when the scene has a save
// manager.
bool Paid(const UnlockableLand& plot) {
  if (plot.resourcesPaid.Satisfies(plot.resourceRequirements)) return true;
  const SaveDataManager* save = SaveDataManager::SceneInstance();
  return save && save->GetUnlockableLandState(plot);
}

UnlockableLand* FirstPlot(engine::Runtime& rt) {
  for (UnlockableLand* plot : rt.FindObjectsOfType<UnlockableLand>()) {
    if (plot->IsSetUp()) return plot;
  }
  return nullptr;
}

}  // namespace

void PayHereMarker::OnEnable() {
  Show(false);
}

void PayHereMarker::LateUpdate() {
  if (done_) return;
  // A plot hidden after it was picked (its parent plot set up later) was
  // never available.
  if (plot_ && !plot_->GetObject().ActiveInHierarchy()) plot_ = nullptr;
  if (!plot_) plot_ = FirstPlot(GetRuntime());
  UnlockableLand* plot = plot_.Get();
  if (!plot) {
    Show(false);
    return;
  }
  if (Paid(*plot)) {
    done_ = true;
    Show(false);
    return;
  }
  GetTransform().SetPosition(plot->GetTransform().Position() + offset);
  Show(Affordable(*plot));
}

// Each resource must cover its own remainder: a rock price of 2 with 1 paid asks for 1 carried
// rock, and a resource paid in full asks for 0.
bool PayHereMarker::Affordable(const UnlockableLand& plot) const {
  const EconomyCharacter* character = EconomyCharacter::SceneInstance();
  if (!character) return false;
  const ResourceCollection& price = plot.resourceRequirements;
  const ResourceCollection& paid = plot.resourcesPaid;
  return character->Money() >= price.Money - paid.Money &&
         character->CurrentWoodAmount() >= price.Wood - paid.Wood &&
         character->CurrentRockAmount() >= price.Rock - paid.Rock;
}

// Called every frame, so it touches the object only when the state changes.
void PayHereMarker::Show(bool show) {
  if (sign && sign->ActiveSelf() != show) sign->SetActive(show);
}

}  // namespace vorn
