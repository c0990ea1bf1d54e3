#pragma once
// Checkable references to objects and components.
//
// Every object and component carries a life token. A Ref<T> keeps the token
// alive, never the target: once the target's destruction is carried out the
// token reads "dead" and the Ref compares equal to none. Nothing in the game
// holds a raw pointer to something that can be destroyed.
//
// Refs also carry instantiation remapping: while the runtime copies a tree,
// every Ref constructed as part of the copy is recorded; when the copy is
// complete, those that point into the source tree are pointed at the matching
// object or component of the copy. Any component field of Ref type (alone, in
// a vector, in a nested record) is remapped without per-type code.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Tracked {
 public:
  Tracked() : life_(std::make_shared<LifeToken>()) {}
  // A copy is a new thing with its own life.
  Tracked(const Tracked&) : life_(std::make_shared<LifeToken>()) {}
  // Assigning keeps this thing's own life: identity is never copied.
  Tracked& operator=(const Tracked&) {  // NOLINT(bugprone-unhandled-self-assignment)
    return *this;
  }
  virtual ~Tracked() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  friend class Runtime;
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

class RefBase;

// The storage of a clone context, kept by its owner between copies so that
// copying a tree does not allocate its bookkeeping anew.
struct CloneScratch {
  std::vector<std::pair<const Tracked*, Tracked*>> map;  // source → copy
  std::vector<RefBase*> refs;
};

// Collects the Refs made while a tree is copied, and the source → copy map.
class CloneContext {
 public:
  CloneContext();
  // Borrows `reuse`'s storage for the copy and hands it back after.
  explicit CloneContext(CloneScratch& reuse);
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  void Map(const Tracked* source, Tracked* copy) { own_.map.emplace_back(source, copy); }
  // Point every recorded Ref that targets the source tree at the copy.
  void Remap();

  static CloneContext* Active() { return active_; }
  void Record(RefBase* ref) { own_.refs.push_back(ref); }
  // A Ref made during the copy is gone: a temporary, seldom more than a few.
  void Forget(RefBase* ref) { std::erase(own_.refs, ref); }

 private:
  CloneScratch own_;
  CloneScratch* reuse_ = nullptr;
  CloneContext* previous_;
  static thread_local CloneContext* active_;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Tracked* t) : target_(t), life_(t ? t->Life() : nullptr) {}
  RefBase(const RefBase& o) : target_(o.target_), life_(o.life_) { Record(); }
  RefBase& operator=(const RefBase& o) {
    if (this == &o) return *this;
    target_ = o.target_;
    life_ = o.life_;
    Record();
    return *this;
  }
  ~RefBase() {
    if (CloneContext* c = CloneContext::Active()) c->Forget(this);
  }

  bool Alive() const { return target_ && life_ && life_->alive; }
  Tracked* RawTarget() const { return Alive() ? target_ : nullptr; }
  // The address it was made with, dead or alive (for identity only).
  const Tracked* Identity() const { return target_; }
  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

 protected:
  friend class CloneContext;
  void Retarget(Tracked* t) {
    target_ = t;
    life_ = t ? t->Life() : nullptr;
  }

 private:
  void Record() {
    if (CloneContext* c = CloneContext::Active()) c->Record(this);
  }
  Tracked* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}      // NOLINT: reads as "none"
  Ref(T* t) : RefBase(t) {}   // NOLINT: implicit like a pointer
  Ref(T& t) : RefBase(&t) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : RefBase(o.Get()) {}  // NOLINT

  T* Get() const { return static_cast<T*>(RawTarget()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Alive(); }

  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.Alive(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
};

}  // namespace engine
