#pragma once
// A multicast event raised by code. Listeners are called in the order they
// were added. A raise calls exactly the listeners registered when it began,
// authored and code-added alike: listeners added or removed during a raise
// (by either kind) take effect from the next one.
//
// Connect() hands back a scoped connection that removes its listener when the
// holder lets go of it (destroyed, reset or assigned over), so a component
// that keeps one as a member never leaves a callback to a dead `this` behind.
// The connection outliving the event is harmless.
//
// Copying an event (instantiation copies every component field) copies no
// code-added listener: those belong to the code that added them on the
// original.
//
// An event also holds authored listeners (from content): a target object, a
// component type and method on it, and an optional constant argument. They
// run before the code-added ones, in authored order, and are copied with the
// event; their target is a Ref, so instantiation remaps it into the copy. The
// call itself is bound per type (by the content loader), never to an instance.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Object;

using ListenerId = uint64_t;

// The constant argument of an authored listener (none, or one value).
using ListenerArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// Calls a method of a component type on a target object (type-level binding).
class AuthoredCall {
 public:
  virtual ~AuthoredCall() = default;
  virtual void Call(Object& target, const ListenerArgument& argument) const = 0;
};

struct AuthoredListener {
  Ref<Object> target;
  std::string component;
  std::string method;
  ListenerArgument argument;
  std::shared_ptr<const AuthoredCall> call;
};

// The authored part of every Event, reachable without knowing its arguments.
// The list is shared with the raises in progress and copied only when edited
// during one, so a raise needs no copy of its own.
class AuthoredListeners {
 public:
  AuthoredListeners() = default;
  // A deep copy: the Refs in it are made while instantiation copies the
  // tree, so they are remapped into the copy.
  AuthoredListeners(const AuthoredListeners& other)
      : authored_(other.authored_ ? std::make_shared<List>(*other.authored_) : nullptr) {}
  AuthoredListeners& operator=(const AuthoredListeners& other) {
    if (this != &other)
      authored_ = other.authored_ ? std::make_shared<List>(*other.authored_) : nullptr;
    return *this;
  }
  AuthoredListeners(AuthoredListeners&&) noexcept = default;
  AuthoredListeners& operator=(AuthoredListeners&&) noexcept = default;
  ~AuthoredListeners() = default;

  void AddAuthoredListener(AuthoredListener listener) { Edit().push_back(std::move(listener)); }
  void ClearAuthoredListeners() { authored_.reset(); }
  const std::vector<AuthoredListener>& AuthoredListenerList() const;

 protected:
  // Calls each authored listener whose target is alive; a missing target is
  // skipped. The list is the one of the raise's start, whatever a listener
  // edits or destroys meanwhile.
  void InvokeAuthored() const;

 private:
  using List = std::vector<AuthoredListener>;
  List& Edit();
  std::shared_ptr<List> authored_;  // none until the first listener
};

// The code-added listeners of one event, as a connection sees them.
class ListenerTable {
 public:
  virtual ~ListenerTable() = default;
  virtual bool Remove(ListenerId id) = 0;
};

// Removes one listener from its event when released or destroyed. Move-only.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(std::weak_ptr<ListenerTable> table, ListenerId id)
      : table_(std::move(table)), id_(id) {}
  ScopedConnection(ScopedConnection&& other) noexcept
      : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Release();
      table_ = std::move(other.table_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { Release(); }

  // Removes the listener (if its event still lives); then holds nothing.
  void Release() {
    if (auto table = table_.lock()) table->Remove(id_);
    table_.reset();
    id_ = 0;
  }
  // True while the listener is registered on a living event.
  bool Connected() const { return id_ != 0 && !table_.expired(); }
  ListenerId Id() const { return id_; }

 private:
  std::weak_ptr<ListenerTable> table_;
  ListenerId id_ = 0;
};

// The connections a component holds, released with it. Copying a component
// (instantiation) copies none, as copying an event copies no code-added
// listener: the copy makes its own when it wakes.
class Connections {
 public:
  Connections() = default;
  Connections(const Connections&) {}
  Connections& operator=(const Connections&) { return *this; }
  Connections(Connections&&) noexcept = default;
  Connections& operator=(Connections&&) noexcept = default;

  void Add(ScopedConnection connection) { held_.push_back(std::move(connection)); }
  void Clear() { held_.clear(); }
  bool Empty() const { return held_.empty(); }

 private:
  std::vector<ScopedConnection> held_;
};

template <class... Args>
class Event : public AuthoredListeners {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : AuthoredListeners(other) {}
  Event& operator=(const Event& other) {
    if (this != &other) AuthoredListeners::operator=(other);
    return *this;
  }
  // Connections follow the listeners to the moved-to event.
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;
  ~Event() = default;

  ListenerId AddListener(Callback cb) { return AddListener(std::move(cb), nullptr); }
  // The same, holding `keepAlive` for as long as the listener can still be
  // called (registered, or in a raise that began while it was): a callback
  // may then point at it without owning it.
  ListenerId AddListener(Callback cb, std::shared_ptr<const void> keepAlive) {
    Table& table = GetTable();
    ListenerId id = ++table.lastId;
    table.Edit().push_back({id, std::move(cb), std::move(keepAlive)});
    return id;
  }
  [[nodiscard]] ScopedConnection Connect(Callback cb,
                                         std::shared_ptr<const void> keepAlive = nullptr) {
    ListenerId id = AddListener(std::move(cb), std::move(keepAlive));
    return ScopedConnection(table_, id);
  }
  bool RemoveListener(ListenerId id) { return table_ && table_->Remove(id); }
  bool HasListener(ListenerId id) const { return table_ && table_->Find(id) >= 0; }
  void RemoveAllListeners() {
    if (table_) table_->entries.reset();
  }
  size_t ListenerCount() const {
    if (!table_ || !table_->entries) return 0;
    return static_cast<size_t>(std::count_if(table_->entries->begin(), table_->entries->end(),
                                             [](const Entry& e) { return e.removedBefore == 0; }));
  }

  void Invoke(Args... args) const {
    // Both lists are the ones of the raise's start: a listener that adds one,
    // or destroys this event, changes a copy (made then); one removed meanwhile
    // is marked, and still called by the raises that began before.
    // The table is held too: a listener may destroy this event.
    const std::shared_ptr<Table> table = table_;
    std::shared_ptr<const List> code = table ? table->entries : nullptr;
    const uint64_t raise = table ? ++table->raises : 0;
    InvokeAuthored();
    if (!code) return;
    for (const Entry& e : *code)
      if (e.removedBefore == 0 || raise < e.removedBefore) e.callback(args...);
    code.reset();
    table->DropRemoved();
  }

 private:
  struct Entry {
    ListenerId id;
    Callback callback;
    std::shared_ptr<const void> keepAlive;
    uint64_t removedBefore = 0;  // removed: called by raises numbered below this
  };
  using List = std::vector<Entry>;
  struct Table : ListenerTable {
    bool Remove(ListenerId id) override {
      const std::ptrdiff_t at = Find(id);
      if (at < 0) return false;
      if (entries.use_count() > 1) {
        // A raise reads the list: mark it instead of copying the list.
        (*entries)[static_cast<size_t>(at)].removedBefore = raises + 1;
        return true;
      }
      entries->erase(entries->begin() + at);
      return true;
    }
    std::ptrdiff_t Find(ListenerId id) const {
      if (!entries) return -1;
      for (size_t i = 0; i < entries->size(); ++i) {
        const Entry& e = (*entries)[i];
        if (e.id == id && e.removedBefore == 0) return static_cast<std::ptrdiff_t>(i);
      }
      return -1;
    }
    // The list to add to: this one, or (while a raise reads it) a copy of
    // its listeners that are still registered.
    List& Edit() {
      if (!entries) {
        entries = std::make_shared<List>();
      } else if (entries.use_count() > 1) {
        auto copy = std::make_shared<List>();
        copy->reserve(entries->size() + 1);
        for (const Entry& e : *entries)
          if (e.removedBefore == 0) copy->push_back(e);
        entries = std::move(copy);
      }
      return *entries;
    }
    // Erases the marked listeners once no raise reads the list (at the end
    // of the outermost raise).
    void DropRemoved() {
      if (!entries || entries.use_count() > 1) return;
      std::erase_if(*entries, [](const Entry& e) { return e.removedBefore != 0; });
    }
    std::shared_ptr<List> entries;
    ListenerId lastId = 0;
    uint64_t raises = 0;  // raises begun, numbering them
  };
  Table& GetTable() {
    if (!table_) table_ = std::make_shared<Table>();
    return *table_;
  }
  // Shared so that connections can tell whether the event still lives; made
  // on the first listener, so an event nobody listens to costs nothing.
  std::shared_ptr<Table> table_;
};

}  // namespace engine
