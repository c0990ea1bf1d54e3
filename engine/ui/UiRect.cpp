/*
 * Turns anchors, pivot and offsets into a frame within the parent's, and tells the canvas what has
 * to be laid out again. A change queues just this element when its last placement still holds,
 * otherwise it marks the whole canvas. SetLayout keeps the parent's frame beside the element's
 * own, and SetScreenPosition later works from that pair.
 */
#include "engine/ui/UiRect.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec3 UiRect::LocalEulerAngles() const {
  return GetTransform().LocalEulerAngles();
}
void UiRect::SetLocalEulerAngles(const Vec3& degrees) {
  GetTransform().SetLocalEulerAngles(degrees);
}
Vec3 UiRect::LocalScale() const {
  return GetTransform().LocalScale();
}
void UiRect::SetLocalScale(const Vec3& scale) {
  GetTransform().SetLocalScale(scale);
}

void UiRect::MarkLayoutChanged() {
  // The canvas it was laid out in and the one it is in now (they differ
  // once it moved to another tree).
  if (Canvas* last = canvas_.Get()) last->MarkLayoutChanged();
  if (Attached()) MarkUiLayoutChanged(GetObject());
}

void UiRect::MarkMoved() {
  Canvas* canvas = canvas_.Get();
  const bool placed = canvas && laidOut_ && element_ >= 0 && Attached() &&
                      GetObject().Parent() == laidOutParent_.Get();
  if (!placed) {
    MarkLayoutChanged();
    return;
  }
  // Queued at most once, and not at all when the whole canvas is already due.
  if (queued_ || canvas->layoutChanged_) return;
  queued_ = true;
  canvas->moved_.emplace_back(this);
}

void UiRect::OnEnable() {
  ListenToTransform();
  MarkLayoutChanged();
}

void UiRect::OnDisable() {
  MarkLayoutChanged();
}

Vec2 UiRect::AnchorReference(const UiFrame& parent) const {
  const Vec2 lo = parent.LocalMin() + anchorMin * parent.size;
  const Vec2 hi = parent.LocalMin() + anchorMax * parent.size;
  // With anchors 0 and 1 and pivot 0.5 this is the middle of the parent; with equal anchors the
  // pivot has no effect.
  return lo + (hi - lo) * pivot;
}

UiFrame UiRect::LayOut(const UiFrame& parent) const {
  UiFrame f;
  // Parent width 400, anchors 0.25 to 0.75 and sizeDelta -20 give 200 - 20 = 180.
  f.size = (anchorMax - anchorMin) * parent.size + sizeDelta;
  f.pivot = pivot;
  const Vec2 at = AnchorReference(parent) + Vec2(anchoredPosition);
  const Transform& t = GetTransform();
  f.toTarget = parent.toTarget * glm::translate(Mat4(1), Vec3(at, anchoredPosition.z)) *
               glm::mat4_cast(t.LocalRotation()) * glm::scale(Mat4(1), t.LocalScale());
  return f;
}

void UiRect::SetLayout(const UiFrame& parent, const UiFrame& own, Canvas* canvas) {
  parentFrame_ = parent;
  frame_ = own;
  canvas_ = canvas;
  laidOut_ = true;
}

void UiRect::SetScreenPosition(Vec2 point) {
  if (!laidOut_) return;
  Vec2 local;
  if (!parentFrame_.ToLocal(point, local)) return;
  const Vec2 offset = local - AnchorReference(parentFrame_);
  SetAnchoredPosition({offset.x, offset.y, anchoredPosition.z});
  // Refreshed now so reads before the next layout see the new place.
  frame_ = LayOut(parentFrame_);
}

}  // namespace engine
