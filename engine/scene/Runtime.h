#pragma once
// The runtime: owns the scene, the clocks, input, the shared random generator,
// packaged resources, routines and the platform modules, and runs frames.
//
// The frame, in order:
//   platform events and input (modules' OnFrameStart)
//   physics steps, 0..N, from accumulated scaled time: FixedUpdate on every
//     component, then each module's OnPhysicsStep (simulation, contacts)
//   Start for components that have not started
//   Update
//   routines
//   LateUpdate
//   modules' OnPresent (camera brain, rendering)
//   scheduled and deferred destruction
//   pending scene load
//
// Lifecycle: when an object becomes part of the scene while active in
// hierarchy (scene load, instantiation, first activation), each of its
// components gets Awake and then, if enabled, OnEnable, component by
// component, ordered by execution order (ties: scene order, depth-first).
// An object that joins inactive gets Awake when it is first activated.
// Start runs once, just before the first Update, only while enabled and
// active. Destruction is deferred to the end of the frame: OnDisable (if it
// was enabled), OnDestroy, removal; from then on Refs to it read "none".
//
// Scene order of execution-order ties is the order in which components joined
// the scene (a loaded scene joins depth-first, children after parents,
// components in list order; later objects come after earlier ones).
//
// An exception escaping a callback or routine is logged as one error line
// naming the object, the component and the callback; a routine then ends;
// everything else goes on.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"

namespace engine {

class Runtime;

// A platform service that plugs into the frame (physics, rendering, UI...).
class RuntimeModule {
 public:
  virtual ~RuntimeModule() = default;
  virtual void OnFrameStart(Runtime&) {}
  virtual void OnPhysicsStep(Runtime&, float dt) {}
  virtual void OnPresent(Runtime&) {}
  // Before the objects of the scene being left are destroyed.
  virtual void OnSceneUnloading(Runtime&) {}
  virtual void OnSceneLoaded(Runtime&) {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(Runtime&, bool /*paused*/) {}
};

// Builds the roots of one scene of the build list.
struct SceneEntry {
  std::string name;
  std::function<std::vector<std::unique_ptr<Object>>(Runtime&)> build;
};

struct RoutineState {
  Runtime* runtime = nullptr;
  uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t frame = 0;  // frame in which the wait began
  uint64_t awaited = 0;
  bool running = false;  // inside resume()
  bool stopRequested = false;
  bool done = false;
  std::vector<uint64_t> waiters;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that was constructed last and is still alive.
  static Runtime* Current();

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return input_; }
  const Input& GetInput() const { return input_; }
  Random& GetRandom() { return random_; }
  Resources& GetResources() { return resources_; }
  // Counts edits of any transform in the scene, so a module can tell at once
  // that nothing moved.
  uint64_t TransformEdits() const { return transformEdits_; }
  // Counts only the edits that changed a transform's value: a component
  // setting the same pose every frame (as many do while the game is paused)
  // changes nothing a picture shows.
  uint64_t PoseChanges() const { return poseChanges_; }

  // Runs one frame; `unscaledDelta` is the real time since the last frame.
  void Step(float unscaledDelta);
  void StepFrames(int frames, float unscaledDelta);

  // --- objects ---------------------------------------------------------------
  Object& CreateObject(std::string name = "Object", Object* parent = nullptr);
  // Adds a detached tree to the scene (as a root, or as the last child of
  // `parent`), with its creation callbacks.
  Object& AddToScene(std::unique_ptr<Object> root, Object* parent = nullptr);
  // Copies a template or a live object (the whole tree, every component's
  // fields; references into the copied tree are remapped to the copy) and adds
  // the copy to the scene. The copy keeps the source's local pose.
  Object& Instantiate(const Object& source, Object* parent = nullptr);
  Object& Instantiate(const Object& source, const Vec3& position, const Quat& rotation,
                      Object* parent = nullptr);
  // A detached copy of a tree (the copying mechanism itself).
  static std::unique_ptr<Object> CloneTree(const Object& source);
  // The same, keeping its bookkeeping in `scratch` between copies.
  static std::unique_ptr<Object> CloneTree(const Object& source, CloneScratch& scratch);

  void Destroy(Object& object);
  void Destroy(Component& component);
  // Destroys after `seconds` of game time.
  void Destroy(Object& object, float seconds);
  void DontDestroyOnLoad(Object& object);
  void SetParent(Object& child, Object* parent, bool worldPositionStays);

  // --- find -----------------------------------------------------------------
  // Components of a type (derived types included) on active objects of the
  // scene, enabled or not, in scene order (the order they joined). Served from
  // a registry per asked-for type, kept as components join, leave, activate
  // and deactivate: a search costs what it finds, not what the scene holds.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachOfType<T>([&out](T& t) { out.push_back(&t); });
    return out;
  }
  template <class T>
  T* FindObjectOfType() const {
    for (const Listed& e : RegistryOf<T>().items) {
      if (e.component) return As<T>(e.component);
    }
    return nullptr;
  }
  // The same without a result list (modules, every frame). Components that
  // join during the walk may or may not be visited; ones that leave are not.
  template <class T, class F>
  void ForEachOfType(F&& f) const {
    const auto& items = RegistryOf<T>().items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (Component* c = items[i].component) f(*As<T>(c));
    }
  }
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  // Depth-first search by name among active objects.
  Object* FindByName(std::string_view name) const;
  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
  // Objects and components that are part of the scene, active or not
  // (templates are not), counted as they join and leave: a leak shows as a
  // count that grows from one level start to the next.
  size_t ObjectCount() const { return objectCount_; }
  size_t ComponentCount() const { return componentCount_; }

  // --- scenes ----------------------------------------------------------------
  void SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }
  int SceneCount() const { return static_cast<int>(buildList_.size()); }
  // Takes effect at the end of the frame.
  void LoadScene(int buildIndex);
  // Loads at once (start-up, tests).
  void LoadSceneNow(int buildIndex);
  int ActiveSceneIndex() const { return activeScene_; }
  std::string ActiveSceneName() const;
  // (previous build index, new build index), after the new scene's creation.
  Event<int, int> onActiveSceneChanged;

  // --- modules ---------------------------------------------------------------
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *m;
    moduleIndex_[std::type_index(typeid(T))] = m.get();
    moduleTypes_.push_back({&typeid(T), m.get()});
    modules_.push_back(std::move(m));
    return ref;
  }
  template <class T>
  T* GetModule() const {
    // Components ask every step: the few modules by type identity first, as
    // hashing the type's name costs more than comparing them all.
    for (const auto& [type, m] : moduleTypes_) {
      if (type == &typeid(T)) return static_cast<T*>(m);
    }
    auto it = moduleIndex_.find(std::type_index(typeid(T)));
    return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- application -----------------------------------------------------------
  // Sent to every awake component on an active object.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return paused_; }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- routines --------------------------------------------------------------
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines(Component& owner);
  bool IsRunning(const RoutineHandle& handle) const;
  size_t RoutineCount() const;

  // Runs `f` for a component callback; an escaping exception becomes one error
  // line naming the object, the component and the callback.
  template <class F>
  void Invoke(Component& c, const char* callback, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportFault(c, callback, e.what());
    } catch (...) {
      ReportFault(c, callback, "unknown exception");
    }
  }
  void ReportFault(const Component& c, std::string_view callback, std::string_view what) const;

  // Delivers a contact or message callback to every component of an active object.
  template <class F>
  void SendToComponents(Object& o, const char* callback, F&& f) {
    if (!o.ActiveInHierarchy()) return;
    // The receivers are held on one shared stack (a callback may send again),
    // so a contact every step costs no allocation. Plain pointers: no
    // component's memory is freed while a send is under way (RunDestruction
    // keeps the graveyards), and a destroyed one reads dead.
    const size_t base = sendStack_.size();
    for (const auto& c : o.Components())
      sendStack_.push_back(c.get());
    const size_t end = sendStack_.size();
    ++sending_;
    for (size_t i = base; i < end; ++i) {
      Component* c = sendStack_[i];
      if (!c->IsAlive() || c->destroyQueued_ || !c->awakened_ || !o.ActiveInHierarchy()) continue;
      Invoke(*c, callback, [&] { f(*c); });
    }
    --sending_;
    sendStack_.resize(base);
  }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  friend struct Routine::promise_type;

  struct Bucket {
    int order;
    std::vector<Component*> items;
  };
  // One per asked-for type: its components by join order. A leaver leaves a
  // hole (null) until the end of the frame, so walks in progress stay valid.
  struct Listed {
    uint64_t sequence;
    Component* component;
  };
  struct Registry {
    bool (*matches)(Component*);
    std::vector<Listed> items;
    size_t holes = 0;
  };
  static size_t NextRegistryIndex();
  template <class T>
  static size_t RegistryIndex() {
    static const size_t index = NextRegistryIndex();
    return index;
  }
  template <class T>
  Registry& RegistryOf() const {
    const size_t i = RegistryIndex<T>();
    if (i < registries_.size() && registries_[i]) return *registries_[i];
    return MakeRegistry(i, [](Component* c) { return As<T>(c) != nullptr; });
  }
  Registry& MakeRegistry(size_t index, bool (*matches)(Component*)) const;
  const std::vector<uint32_t>& RegistriesFor(Component& c) const;
  void List(Component& c);
  void Unlist(Component& c);
  void CompactRegistries();
  using BucketList = std::vector<Bucket>;

  // joining and leaving the scene
  void Join(std::span<Object* const> roots);
  void MergePending();
  void StopRoutinesOf(std::span<Component* const> comps);
  static void CollectComponents(Object& o, std::vector<Component*>& out, bool activeOnly);
  void Register(Component& c);
  void OnAttached(Object& o, Component& c);
  void RefreshActive(Object& o);
  void RunCreationBatch(std::span<Component*> comps);
  void NotifyDisabled(const std::vector<Component*>& comps);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);

  // the frame
  void PhysicsSteps();
  void RunStarts();
  template <class Call>
  void RunList(BucketList& list, Call call, bool Component::*skip, const char* name);
  void RunRoutines();
  void RunScheduledDestroys();
  void RunDestruction();
  void DestroyNow(Object& o, bool detach = true);
  void DestroyRoots(const std::vector<Ref<Object>>& roots);
  void DestroyComponentNow(Component& c);
  void Compact();
  void LoadPending();

  // routines
  void Resume(RoutineState& r);
  void FinishRoutine(RoutineState& r);
  void EndRoutine(RoutineState& r);
  RoutineState* FindRoutine(uint64_t id) const;
  RoutineState* CurrentRoutine() const { return current_; }
  RoutineHandle StartNested(Routine routine);

  std::unique_ptr<Object> Detach(Object& o);

  Time time_;
  Input input_;
  Random random_;
  Resources resources_;
  double accumulator_ = 0;

  std::vector<std::unique_ptr<Object>> roots_;
  CloneScratch cloneScratch_;          // instantiation's bookkeeping, kept between copies
  std::vector<Component*> joinBatch_;  // the components joining, kept between joins
  BucketList updateList_, fixedList_, lateList_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Component*> pendingRegister_;
  uint64_t nextSequence_ = 1;
  uint64_t transformEdits_ = 0;
  uint64_t poseChanges_ = 0;
  uint64_t moveStamps_ = 0;  // Transform::TakeMove
  size_t objectCount_ = 0;
  size_t componentCount_ = 0;
  bool listsDirty_ = false;

  mutable std::vector<std::unique_ptr<Registry>> registries_;
  // By concrete type id: the registries its components belong to.
  mutable std::vector<std::vector<uint32_t>> registriesByType_;
  mutable std::vector<bool> registriesByTypeKnown_;
  bool registryHoles_ = false;

  std::vector<Component*> sendStack_;
  int sending_ = 0;  // sends under way (SendToComponents)

  std::vector<Ref<Object>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  struct Scheduled {
    Ref<Object> object;
    double when;
  };
  std::vector<Scheduled> scheduled_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;

  std::vector<SceneEntry> buildList_;
  int activeScene_ = -1;
  int pendingScene_ = -1;

  std::vector<std::unique_ptr<RuntimeModule>> modules_;
  std::unordered_map<std::type_index, RuntimeModule*> moduleIndex_;
  std::vector<std::pair<const std::type_info*, RuntimeModule*>> moduleTypes_;

  // In the order started, so by id: found by a binary search.
  std::vector<std::unique_ptr<RoutineState>> routines_;
  // States of ended routines, ready for the next start.
  std::vector<std::unique_ptr<RoutineState>> spareRoutines_;
  // Scratch of StopRoutinesOf: the owners sorted, and the routines it ends
  // (a nested call works past the end and gives back what it added).
  std::vector<const Component*> stopOwners_;
  std::vector<RoutineState*> stopHit_;

  // A list borrowed for one call and given back with its room, so that the
  // scene's changes in play allocate nothing once warm. Calls that nest (a
  // callback that activates or destroys objects) each borrow their own.
  template <class T>
  class Scratch {
   public:
    explicit Scratch(std::vector<std::vector<T>>& pool) : pool_(pool) {
      if (pool_.empty()) return;
      list = std::move(pool_.back());
      pool_.pop_back();
    }
    ~Scratch() {
      list.clear();
      try {
        pool_.push_back(std::move(list));
      } catch (...) {  // no room to keep it: it is freed
      }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T> list;

   private:
    std::vector<std::vector<T>>& pool_;
  };
  std::vector<std::vector<Component*>> componentLists_;
  std::vector<std::vector<Object*>> objectLists_;
  std::vector<std::vector<Ref<Component>>> componentRefLists_;
  std::vector<std::vector<Ref<Object>>> objectRefLists_;
  uint64_t nextRoutineId_ = 1;
  RoutineState* current_ = nullptr;

  bool paused_ = false;
  bool quitRequested_ = false;
  Runtime* previousCurrent_ = nullptr;
  double startWall_ = 0;
};

}  // namespace engine
