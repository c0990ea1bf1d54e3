#pragma once
// Position, rotation and scale of an object, local to its parent. World values
// are computed from the parent chain on demand and cached until something in
// the chain changes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Object;
class Transform;

enum class Space { Self, World };

// The transforms one reader follows, and which of them moved since the reader
// last looked: a followed transform puts itself on the list when its world
// pose goes stale (its own edit, an ancestor's, a reparent), once until the
// reader takes the list. A reader pays for what moved, not for all it follows.
// A transform is followed by one list at most; followers of one transform
// share its slot and are counted.
class MoveList {
 public:
  static constexpr uint32_t kNoSlot = ~0u;
  MoveList() = default;
  MoveList(const MoveList&) = delete;
  MoveList& operator=(const MoveList&) = delete;
  ~MoveList();

  // The slot `t` is followed by (kNoSlot when another list follows it). A
  // stale transform is on the list at once.
  uint32_t Follow(Transform& t);
  void Unfollow(uint32_t slot);
  // The slots that moved since the last take, in the order they moved. Slots
  // whose transform is gone are left out.
  void Take(std::vector<uint32_t>& out);
  // After the reader has read what it took: a taken transform it left stale
  // (read nothing of) may move again without turning stale, so it is listed
  // again for the next take.
  void Settle(const std::vector<uint32_t>& taken);
  bool Empty() const { return moved_.empty(); }
  // How many slots were ever handed out (slots are reused once unfollowed).
  size_t SlotCount() const { return entries_.size(); }

 private:
  friend class Transform;
  void Moved(uint32_t slot);
  void Gone(uint32_t slot);

  struct Entry {
    Transform* transform = nullptr;
    uint32_t followers = 0;
    bool listed = false;
  };
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> moved_;
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return *owner_; }
  Transform* Parent() const;
  int ChildCount() const;
  Transform& GetChild(int index) const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  // Scale in world space as far as it can be expressed by three factors.
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * math::kForward; }
  Vec3 Right() const { return Rotation() * math::kRight; }
  Vec3 Up() const { return Rotation() * math::kUp; }
  void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f)); }

  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return math::Inverse(Rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = math::kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = math::kUp) {
    LookAt(target.Position(), worldUp);
  }

  // Reparent; with worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  // Depth-first search of the descendants for a name; a path "a/b" walks down.
  Transform* Find(std::string_view path) const;

  // Counts edits of this transform's own local values.
  uint64_t LocalVersion() const { return version_; }

  // Tells a reader that follows many transforms which of them moved, without
  // walking their parent chains: the reader keeps one stamp per transform it
  // follows. TakeMove is true when the world pose may have changed (an edit of
  // this transform or of an ancestor, a reparent) since the last TakeMove or
  // NoteSeen with that stamp, and notes the pose as seen. It may also be true
  // when nothing changed, never false when something did.
  bool TakeMove(uint64_t& seen) const {
    if (!MovedSince(seen)) return false;
    NoteSeen(seen);
    return true;
  }
  bool MovedSince(uint64_t seen) const { return moveStamp_ > seen; }
  void NoteSeen(uint64_t& seen) const;

 private:
  friend class Object;
  friend class Runtime;
  friend class MoveList;
  void Invalidate();
  void ForceInvalidate(bool changed = true);
  void Recompute() const;

  Object* owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable bool dirty_ = true;
  mutable Mat4 world_{1};
  mutable Vec3 worldPosition_{0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  uint64_t version_ = 0;
  // The runtime's move count when the world pose last went stale; unknown
  // (treated as moved) until this transform is first seen in a scene.
  static constexpr uint64_t kUnknownMove = ~0ull;
  mutable uint64_t moveStamp_ = kUnknownMove;
  MoveList* moveList_ = nullptr;  // the list that follows this transform
  uint32_t moveSlot_ = MoveList::kNoSlot;
};

}  // namespace engine
