/*
 * Turns a laid-out frame into one quad item that holds the unrotated pixel rectangle, with the
 * turn and pivot passed alongside.
 */
#include "engine/ui/UiImage.h"

namespace engine {

void UiImage::Draw(const UiFrame& frame, std::vector<UiDrawItem>& out) const {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Quad;
  item.quad.rect = frame.Rect();
  item.quad.color = color;
  item.quad.sprite = sprite;
  item.quad.rotationDegrees = frame.RotationDegrees();
  item.quad.pivot = frame.pivot;
  out.push_back(item);
}

}  // namespace engine
