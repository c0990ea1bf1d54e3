/*
 * Emits one text item for a non-empty label, its font size multiplied by the frame's vertical
 * scale; validation raises font sizes below 1 to 1.
 */
#include "engine/ui/UiLabel.h"

#include <algorithm>

namespace engine {

void UiLabel::Draw(const UiFrame& frame, std::vector<UiDrawItem>& out) const {
  if (text.empty()) return;
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Text;
  item.text.rect = frame.Rect();
  item.text.text = text;
  item.text.fontSize = fontSize * frame.Scale2D().y;
  item.text.color = color;
  item.text.align = align;
  out.push_back(item);
}

void UiLabel::OnValidate() {
  fontSize = std::max(fontSize, 1.0f);
}

}  // namespace engine
