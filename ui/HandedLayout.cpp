/*
 * Records the authored layout of the listed rects once and derives either hand from that record,
 * so repeated switching never mirrors an already mirrored layout.
 */
#include "ui/HandedLayout.h"

#include "engine/scene/Runtime.h"
#include "ui/PlayerSettings.h"

namespace vorn {

void HandedLayout::Awake() {
  for (const engine::Ref<engine::UiRect>& ref : mirrored) {
    if (const engine::UiRect* rect = ref.Get())
      authored_.push_back(
          {ref, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition});
  }
  // Comes after the loop because SetLeftHanded only touches rects recorded in authored_.
  SetLeftHanded(LoadPlayerSettings(GetRuntime()).leftHanded);
}

void HandedLayout::SetLeftHanded(bool leftHanded) {
  leftHanded_ = leftHanded;
  for (const Authored& a : authored_) {
    engine::UiRect* rect = a.rect.Get();
    if (!rect) continue;
    if (!leftHanded) {
      rect->SetAnchorMin(a.anchorMin);
      rect->SetAnchorMax(a.anchorMax);
      rect->SetPivot(a.pivot);
      rect->SetAnchoredPosition(a.anchoredPosition);
      continue;
    }
    // The span [min, max] mirrored is [1 - max, 1 - min].
    rect->SetAnchorMin({1 - a.anchorMax.x, a.anchorMin.y});
    // Anchors from 0.7 to 0.9 across end up from 0.1 to 0.3; heights stay as authored.
    rect->SetAnchorMax({1 - a.anchorMin.x, a.anchorMax.y});
    rect->SetPivot({1 - a.pivot.x, a.pivot.y});
    // The sideways offset changes sign with its anchors: 40 to the right becomes 40 to the left.
    rect->SetAnchoredPosition({-a.anchoredPosition.x, a.anchoredPosition.y, a.anchoredPosition.z});
  }
}

}  // namespace vorn
