/*
 * Keeps a local pose per object and works out the world matrix, rotation and position from it on
 * demand, while telling followers which transforms moved. Setters change local values and go
 * through ForceInvalidate, which marks the subtree stale; getters call Recompute, which freshens
 * the ancestors first. A move is stamped and listed only when a transform turns from fresh to
 * stale, so whoever follows it must read the pose or call Settle after Take to hear of the next
 * move. The hierarchy itself lives in Object, and shared counters live in Runtime.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace engine {

// --- MoveList ---------------------------------------------------------------------

MoveList::~MoveList() {
  // Transforms may outlive the list, and their destructor and Invalidate would otherwise call into
  // it after it is gone.
  for (Entry& e : entries_) {
    if (e.transform) e.transform->moveList_ = nullptr;
  }
}

// A transform belongs to one list at a time: following it again here returns the same slot with
// one more follower, while a transform held by another list gives kNoSlot. Each successful call
// needs its own Unfollow.
uint32_t MoveList::Follow(Transform& t) {
  if (t.moveList_ == this) {
    ++entries_[t.moveSlot_].followers;
    return t.moveSlot_;
  }
  if (t.moveList_) return kNoSlot;
  uint32_t slot = 0;
  if (free_.empty()) {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  entries_[slot] = {&t, 1, false};
  t.moveList_ = this;
  t.moveSlot_ = slot;
  // Stale already: it may move again without turning stale, so it is listed now.
  if (t.dirty_) Moved(slot);
  return slot;
}

void MoveList::Unfollow(uint32_t slot) {
  // Tolerates slots out of range and slots already released, so an extra call cannot bring the
  // count below zero.
  if (slot >= entries_.size() || entries_[slot].followers == 0) return;
  Entry& e = entries_[slot];
  if (--e.followers > 0) return;
  // Null if the transform was destroyed first, in which case there is nothing left to detach.
  if (e.transform) {
    e.transform->moveList_ = nullptr;
    e.transform->moveSlot_ = kNoSlot;
  }
  e.transform = nullptr;
  // A listed slot is reused only once the list has been taken.
  if (e.listed) {
    // Taken out of moved_ before the slot is freed, so the next transform given this slot does not
    // inherit the old one's move.
    e.listed = false;
    moved_.erase(std::remove(moved_.begin(), moved_.end(), slot), moved_.end());
  }
  free_.push_back(slot);
}

// Replaces the contents of out. Clearing listed lets a slot be reported again, and slots whose
// transform has been destroyed are dropped.
void MoveList::Take(std::vector<uint32_t>& out) {
  out.clear();
  for (uint32_t slot : moved_) {
    Entry& e = entries_[slot];
    e.listed = false;
    if (e.transform) out.push_back(slot);
  }
  moved_.clear();
}

// Meant for after the taken transforms have been read. One that is still dirty would not signal
// its next move, because Invalidate stops at it, so it is listed again here.
void MoveList::Settle(const std::vector<uint32_t>& taken) {
  for (uint32_t slot : taken) {
    if (slot >= entries_.size()) continue;
    const Entry& e = entries_[slot];
    if (e.transform && e.transform->dirty_) Moved(slot);
  }
}

void MoveList::Moved(uint32_t slot) {
  Entry& e = entries_[slot];
  // One entry per slot, however often it moves before the next Take.
  if (e.listed) return;
  e.listed = true;
  moved_.push_back(slot);
}

void MoveList::Gone(uint32_t slot) {
  // The slot stays reserved, because followers still hold its number and must release it through
  // Unfollow.
  entries_[slot].transform = nullptr;
}

// --- Transform --------------------------------------------------------------------

Transform::~Transform() {
  // The followers unfollow the slot when they go; until then it names nothing.
  if (moveList_) moveList_->Gone(moveSlot_);
}

Transform* Transform::Parent() const {
  Object* p = owner_->Parent();
  return p ? &p->GetTransform() : nullptr;
}

int Transform::ChildCount() const {
  return owner_->ChildCount();
}

Transform& Transform::GetChild(int index) const {
  return owner_->Child(index).GetTransform();
}

void Transform::Invalidate() {
  // A dirty transform's descendants are all dirty: a descendant is only
  // cleaned by Recompute, which cleans its ancestors first.
  if (dirty_) return;
  dirty_ = true;
  // Stamped on every turn from fresh to stale: a stale transform has moved
  // since any reader last saw it, as seeing it makes it fresh.
  Runtime* rt = owner_->GetRuntime();
  // Outside a runtime there is no counter to draw from; NoteSeen swaps the placeholder for a real
  // stamp once there is one.
  moveStamp_ = rt ? ++rt->moveStamps_ : kUnknownMove;
  if (moveList_) moveList_->Moved(moveSlot_);
  for (const auto& ch : owner_->Children())
    ch->GetTransform().Invalidate();
}

// The version and the edit count go up even when a setter writes the same value; poseChanges_ goes
// up only for a real change. Listeners are told last, so a pose they read is already the new one.
void Transform::ForceInvalidate(bool changed) {
  ++version_;
  if (Runtime* rt = owner_->GetRuntime()) {
    ++rt->transformEdits_;
    if (changed) ++rt->poseChanges_;
  }
  Invalidate();
  if (owner_->transformListened_) owner_->NotifyTransformChanged();
}

void Transform::NoteSeen(uint64_t& seen) const {
  Runtime* rt = owner_->GetRuntime();
  // First seen in the scene: stamped now, so every other reader is told too.
  if (moveStamp_ == kUnknownMove && rt) moveStamp_ = ++rt->moveStamps_;
  // Stores the runtime's latest stamp, not this transform's own. If the counter is at 41, the next
  // move is stamped 42 or more and so stands out as newer.
  seen = rt ? rt->moveStamps_ : 0;
  // Fresh from now on, so the next move stamps it again.
  Recompute();
}

void Transform::Recompute() const {
  if (!dirty_) return;
  Transform* p = Parent();
  Mat4 local = math::Trs(localPosition_, localRotation_, localScale_);
  if (p) {
    // Asking the parent for its matrix freshens it first, and so on up to the root. This keeps the
    // rule Invalidate depends on: nothing fresh sits below something stale.
    world_ = p->LocalToWorldMatrix() * local;
    // Built from rotations alone, since the matrix also contains scale. Normalising keeps rounding
    // errors from building up down the tree.
    worldRotation_ = math::Normalize(p->Rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  // The fourth column of the matrix holds the translation.
  worldPosition_ = Vec3(world_[3]);
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  const bool changed = p != localPosition_;
  localPosition_ = p;
  ForceInvalidate(changed);
}

void Transform::SetLocalRotation(const Quat& q) {
  // Normalised before the comparison, so a longer quaternion for the same rotation is not taken
  // for a change.
  const Quat r = math::Normalize(q);
  const bool changed = r != localRotation_;
  localRotation_ = r;
  ForceInvalidate(changed);
}

void Transform::SetLocalScale(const Vec3& s) {
  const bool changed = s != localScale_;
  localScale_ = s;
  ForceInvalidate(changed);
}

const Mat4& Transform::LocalToWorldMatrix() const {
  Recompute();
  return world_;
}

Mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::Position() const {
  Recompute();
  return worldPosition_;
}

Quat Transform::Rotation() const {
  Recompute();
  return worldRotation_;
}

Vec3 Transform::LossyScale() const {
  Transform* p = Parent();
  if (!p) return localScale_;
  // Multiplies axis by axis and ignores rotation: a parent of (2, 1, 1) and a child of (3, 1, 1)
  // give (6, 1, 1).
  return p->LossyScale() * localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  Transform* parent = Parent();
  // World rotation is parent times local, so the local one is the inverse of the parent's times
  // the wanted one.
  SetLocalRotation(parent ? math::Inverse(parent->Rotation()) * q : q);
}

// Writes both values before one ForceInvalidate, so listeners get a single call and never see the
// new position with the old rotation.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  Transform* parent = Parent();
  const Vec3 lp = parent ? parent->InverseTransformPoint(p) : p;
  const Quat lr = math::Normalize(parent ? math::Inverse(parent->Rotation()) * q : q);
  const bool changed = lp != localPosition_ || lr != localRotation_;
  localPosition_ = lp;
  localRotation_ = lr;
  ForceInvalidate(changed);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return math::TransformPoint(LocalToWorldMatrix(), p);
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return math::TransformPoint(WorldToLocalMatrix(), p);
}

Vec3 Transform::TransformVector(const Vec3& v) const {
  return math::TransformVector(LocalToWorldMatrix(), v);
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat q = math::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the other branch multiplies
    // on the left, which turns about the world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat q = math::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  // Turns the offset from the point and the facing by the same rotation, so the object keeps the
  // same side towards the point.
  SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - Position();
  // Leaves before any setter runs, so no version, stamp or listener is touched.
  if (math::Length(dir) < math::kMinDirectionLength) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  Object* p = parent ? &parent->GetObject() : nullptr;
  if (Runtime* rt = owner_->GetRuntime()) {
    rt->SetParent(*owner_, p, worldPositionStays);
    return;
  }
  // Detached trees.
  if (owner_->Parent() == p) return;
  // IsChildOf also accepts the transform itself, so this refuses both itself and its descendants
  // as parent, which would close a loop.
  if (!owner_->Parent() || (p && p->GetTransform().IsChildOf(*this))) return;
  // Read before detaching, because the world pose depends on the current parent.
  Vec3 wp = Position();
  Quat wr = Rotation();
  auto self = owner_->DetachFromParent();
  if (p) p->InsertChild(std::move(self), p->children_.size());
  if (worldPositionStays) SetPositionAndRotation(wp, wr);
  // Needed even if the local values stayed the same, since under a new parent they give a
  // different world pose.
  ForceInvalidate();
}

int Transform::GetSiblingIndex() const {
  Object* p = owner_->Parent();
  if (p) return static_cast<int>(p->IndexOfChild(owner_));
  // Roots have no parent to ask, so their place is looked up in the runtime's list. A detached
  // root gets 0.
  if (Runtime* rt = owner_->GetRuntime()) {
    const auto& roots = rt->Roots();
    for (size_t i = 0; i < roots.size(); ++i) {
      if (roots[i].get() == owner_) return static_cast<int>(i);
    }
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  Object* p = owner_->Parent();
  if (!p) return;
  auto self = owner_->DetachFromParent();
  // The object is already out of the list, so the index counts its remaining siblings; negative
  // values become 0. Order does not affect the pose, so nothing is invalidated.
  p->InsertChild(std::move(self), static_cast<size_t>(std::max(index, 0)));
  if (owner_->transformListened_) owner_->NotifyTransformChanged();
}

void Transform::SetAsLastSibling() {
  Object* p = owner_->Parent();
  if (p) SetSiblingIndex(p->ChildCount());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Object* o = owner_; o; o = o->Parent()) {
    if (o == &ancestor.GetObject()) return true;
  }
  return false;
}

// Matches one name per level, starting at direct children: "a/b" looks for a child "a", then for
// "b" below it. If the first "a" has no "b", the search goes on to the next child named "a".
Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& ch : owner_->Children()) {
    if (ch->Name() != head) continue;
    if (slash == std::string_view::npos) return &ch->GetTransform();
    if (Transform* t = ch->GetTransform().Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

}  // namespace engine
