/*
 * Drives a scene of object trees: each frame it advances the clocks, runs component callbacks and
 * coroutines, then carries out the destruction and scene change asked for meanwhile. Trees and
 * components enter through Join, OnAttached or RefreshActive, which feed RunCreationBatch; that
 * awakens and enables them and queues their Start for RunStarts. Update lists, routines and type
 * registries hold plain pointers, so a dead component first moves to a graveyard and is freed only
 * after Compact has dropped it from those lists. Code that callbacks can re-enter therefore walks
 * by index, or over copies and Refs, and sets its state flags before it calls out.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <chrono>
#include <typeindex>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The runtime constructed or stepped last. Each runtime remembers the one it displaced, so that
// nested runtimes give the place back as they end.
Runtime* g_current = nullptr;

// The steady clock does not jump when the system time is changed. Its origin is arbitrary, so only
// differences between two readings mean anything.
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace scene_detail {

// Ids are dense from 0, so they can index a vector directly.
uint32_t NextTypeId() {
  static uint32_t next = 0;
  return next++;
}

// The 0 put in by try_emplace is a placeholder: only a type seen for the first time takes a new
// id, and every later lookup returns that one.
uint32_t TypeIdOf(const std::type_info& type) {
  static std::unordered_map<std::type_index, uint32_t> ids;
  auto [it, added] = ids.try_emplace(std::type_index(type), 0);
  if (added) it->second = NextTypeId();
  return it->second;
}

}  // namespace scene_detail

// Calls one callback on each started and enabled component, bucket by bucket in rising order.
// `skip` names the flag that takes a component off this list: once it is set, listsDirty_ has
// Compact drop the entry at the end of the frame.
template <class Call>
void Runtime::RunList(BucketList& list, Call call, bool Component::*skip, const char* name) {
  MergePending();
  // Index loops: callbacks may add components (they wait in pendingRegister_)
  // or destroy them (they stay in the list until the end of the frame).
  for (size_t b = 0; b < list.size(); ++b) {
    auto& items = list[b].items;
    for (size_t i = 0; i < items.size(); ++i) {
      Component* c = items[i];
      // A component enabled during this frame's Update is merged before LateUpdate but not yet
      // started, so it is passed over here until RunStarts has had it in the next frame. Destroyed
      // and disabled ones fail the second test.
      if (!c->started_ || !c->enabledNotified_) continue;
      Invoke(*c, name, [c, &call] { call(c); });
      if (c->*skip) listsDirty_ = true;
    }
  }
}

Runtime::Runtime() : previousCurrent_(g_current) {
  g_current = this;
  startWall_ = WallSeconds();
}

Runtime::~Runtime() {
  // Routine frames may hold Refs and locals of any kind: end them first.
  for (auto& r : routines_) {
    if (r->handle) r->handle.destroy();
    r->handle = {};
    r->done = true;
  }
  routines_.clear();
  // OnDisable and OnDestroy still run in DestroyRoots, so resources and modules are released only
  // after it.
  std::vector<Ref<Object>> roots;
  for (auto& r : roots_)
    roots.emplace_back(r.get());
  DestroyRoots(roots);
  // Roots that those last callbacks created are not in the snapshot above; they are freed here
  // without callbacks of their own.
  roots_.clear();
  resources_.Clear();
  modules_.clear();
  // If another runtime has become current since, it stays so.
  if (g_current == this) g_current = previousCurrent_;
}

Runtime* Runtime::Current() {
  return g_current;
}

// --- frame ---------------------------------------------------------------------

void Runtime::StepFrames(int frames, float unscaledDelta) {
  for (int i = 0; i < frames; ++i)
    Step(unscaledDelta);
}

// Runs one frame in a fixed order. The clocks move first, so all callbacks of the frame read the
// same times, apart from the delta that PhysicsSteps swaps during its steps. A negative delta
// counts as 0.
void Runtime::Step(float unscaledDelta) {
  // Several runtimes may be stepped in turn; callbacks must find the one that is calling them
  // through Current().
  g_current = this;
  unscaledDelta = std::max(unscaledDelta, 0.0f);
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaledDelta;
  time_.unscaledTime += unscaledDelta;
  time_.realtimeSinceStartup = time_.simulatedClock ? time_.realtimeSinceStartup + unscaledDelta
                                                    : WallSeconds() - startWall_;
  // Ignores timeScale but stands still while paused. RealSeconds waits of routines are measured
  // against it.
  if (!time_.paused) time_.unpausedTime += unscaledDelta;
  const float scale = time_.paused ? 0.0f : std::max(time_.timeScale, 0.0f);
  // The limit applies before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5
  // seconds advances game time by 0.2, while unscaledTime above still took the full 0.5.
  time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * scale;
  time_.time += time_.deltaTime;

  input_.BeginFrame();
  for (auto& m : modules_)
    m->OnFrameStart(*this);

  // Fixed steps come before the starts, so a component gets its first FixedUpdate in the frame
  // after its Start at the earliest.
  PhysicsSteps();
  RunStarts();
  RunList(
      updateList_, [](Component* c) { c->Update(); }, &Component::skipUpdate_, "Update");
  RunRoutines();
  RunList(
      lateList_, [](Component* c) { c->LateUpdate(); }, &Component::skipLateUpdate_, "LateUpdate");
  for (auto& m : modules_)
    m->OnPresent(*this);
  // What was destroyed during the frame still existed for LateUpdate and OnPresent. Due timers are
  // queued first so that they go in the same sweep, and the scene change comes last, when no list
  // is being walked.
  RunScheduledDestroys();
  RunDestruction();
  LoadPending();
}

// Spends the accumulated game time in whole fixed steps and carries the rest over. With a step of
// 0.02, a frame of 0.05 runs two steps and leaves 0.01; the next frame of 0.05 then has 0.06 and
// runs three.
void Runtime::PhysicsSteps() {
  accumulator_ += time_.deltaTime;
  const double fixed = time_.fixedDeltaTime;
  // A step of zero would never use up the accumulator and the loop would not end.
  if (fixed <= 0) return;
  float frameDelta = time_.deltaTime;
  // Tolerance so that frame times that are exact multiples of the step
  // (in float) are not lost to rounding.
  while (accumulator_ + 1e-6 >= fixed) {
    accumulator_ -= fixed;
    // The tolerance can let a step start slightly short of its time; the tiny debt is dropped
    // rather than carried.
    if (accumulator_ < 0) accumulator_ = 0;
    time_.inFixedStep = true;
    // Code called during a step reads the fixed step as its delta time; the frame's own value is
    // put back after each step.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += fixed;
    RunList(
        fixedList_, [](Component* c) { c->FixedUpdate(); }, &Component::skipFixedUpdate_,
        "FixedUpdate");
    for (auto& m : modules_)
      m->OnPhysicsStep(*this, time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

// Works in batches until the queue stays empty: a Start may create or enable further components,
// and those get their Start in this same frame, before any Update.
void Runtime::RunStarts() {
  while (!startQueue_.empty()) {
    Scratch<Component*> batch(componentLists_);
    for (auto& r : startQueue_) {
      // A component destroyed while it waited reads as null and drops out.
      if (Component* c = r.Get()) batch.list.push_back(c);
    }
    startQueue_.clear();
    // Sequences are unique: the order is total and needs no stable sort.
    std::sort(batch.list.begin(), batch.list.end(), [](const Component* a, const Component* b) {
      if (a->order_ != b->order_) return a->order_ < b->order_;
      return a->sequence_ < b->sequence_;
    });
    for (Component* c : batch.list) {
      // Cleared even when the Start is skipped below, so that a component disabled in the meantime
      // is queued again when it is next enabled.
      c->startQueued_ = false;
      if (c->started_ || !c->enabledNotified_ || c->dying_) continue;
      // Set before the call: a Start that disables and re-enables its own component must not queue
      // a second one.
      c->started_ = true;
      Invoke(*c, "Start", [c] { c->Start(); });
    }
  }
}

// --- routines ------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
  // Runs the routine at once up to its first suspension, so it may already have finished when the
  // handle is returned. An empty handle means that nothing was started.
  if (!routine.Valid()) return {};
  Object* o = owner.object_;
  if (!o || o->runtime_ != this || !o->activeInHierarchy_ || owner.dying_) {
    Log::Error("Routine of " + std::string(owner.TypeName()) +
               " couldn't be started because the object '" + (o ? o->Name() : std::string("?")) +
               "' is inactive");
    return {};
  }
  std::unique_ptr<RoutineState> st;
  if (spareRoutines_.empty()) {
    st = std::make_unique<RoutineState>();
  } else {
    // A spare state is reset as a whole, so nothing of its former routine remains. Its waiters
    // were cleared when that routine ended; only their storage is carried across.
    st = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
    std::vector<uint64_t> waiters = std::move(st->waiters);  // keeps its room
    *st = RoutineState{};
    st->waiters = std::move(waiters);
  }
  RoutineState& r = *st;
  r.runtime = this;
  // Ids only rise and new states go to the end, which keeps routines_ sorted by id. The binary
  // search in FindRoutine depends on this.
  r.id = nextRoutineId_++;
  r.handle = routine.Release();
  r.handle.promise().state = &r;
  r.owner = &owner;
  // The token outlives the component, so later code can ask whether the owner is alive without
  // touching the owner itself.
  r.ownerLife = owner.Life();
  // Listed before it runs, so that its own body can already be found by id and stopped. `r` stays
  // valid when the list grows, because the list holds pointers.
  routines_.push_back(std::move(st));
  Resume(r);
  return {r.id};
}

// Starts a routine for the owner of the one now running. Outside a routine, or once that owner is
// dead, it returns an empty handle.
RoutineHandle Runtime::StartNested(Routine routine) {
  if (!current_ || !current_->ownerLife->alive) return {};
  return StartRoutine(*current_->owner, std::move(routine));
}

RoutineState* Runtime::FindRoutine(uint64_t id) const {
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const auto& r, uint64_t v) { return r->id < v; });
  return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

// A routine told to stop counts as no longer running, even while its body is still on the way to
// its next suspension.
bool Runtime::IsRunning(const RoutineHandle& handle) const {
  RoutineState* r = FindRoutine(handle.id);
  return r && !r->done && !r->stopRequested;
}

size_t Runtime::RoutineCount() const {
  size_t n = 0;
  for (const auto& r : routines_)
    n += (!r->done && !r->stopRequested) ? 1 : 0;
  return n;
}

// Continues a routine until it next suspends or ends. One that was stopped, or whose owner died,
// is finished instead and its body does not run again.
void Runtime::Resume(RoutineState& r) {
  if (r.done) return;
  if (r.stopRequested || !r.ownerLife->alive) {
    FinishRoutine(r);
    return;
  }
  // Resumes nest, since a body may start a routine or end one that others wait for. Restoring the
  // outer one keeps StartNested tied to the right owner.
  RoutineState* previous = current_;
  current_ = &r;
  r.running = true;
  // The old wait is used up. A body that suspends without setting a new one stays at None, which
  // RunRoutines does not resume.
  r.wait = WaitKind::None;
  r.handle.resume();
  r.running = false;
  current_ = previous;
  // A stop asked for by the running body only set the flag, because a coroutine frame must not be
  // destroyed while it executes. It is suspended now, so it can end.
  if (r.handle.done() || r.stopRequested) FinishRoutine(r);
}

void Runtime::FinishRoutine(RoutineState& r) {
  if (r.done) return;
  // Set first: destroying the frame runs the destructors of its locals, which may lead back here,
  // and the second call must then do nothing.
  r.done = true;
  if (r.handle) {
    // The exception lives in the coroutine frame, so it is reported before the frame is destroyed.
    // With a dead owner it is dropped, as the report reads the owner.
    if (r.handle.done() && r.handle.promise().error && r.ownerLife->alive) {
      try {
        std::rethrow_exception(r.handle.promise().error);
      } catch (const std::exception& e) {
        ReportFault(*r.owner, "routine", e.what());
      } catch (...) {
        ReportFault(*r.owner, "routine", "unknown exception");
      }
    }
    r.handle.destroy();
    r.handle = {};
  }
  // Resuming a waiter may start routines (and grow the list): by index.
  for (size_t i = 0; i < r.waiters.size(); ++i) {
    // Waiters are kept by id because a state may have been recycled since. One is resumed only if
    // it still waits for this very routine. This happens at once, and also when the routine was
    // stopped rather than completed.
    RoutineState* w = FindRoutine(r.waiters[i]);
    if (w && !w->done && !w->running && w->wait == WaitKind::Routine && w->awaited == r.id)
      Resume(*w);
  }
  r.waiters.clear();
}

// A routine that stops itself runs on to its next suspension, where Resume ends it.
void Runtime::StopRoutine(const RoutineHandle& handle) {
  RoutineState* r = FindRoutine(handle.id);
  if (!r || r->done) return;
  r->stopRequested = true;
  if (!r->running) FinishRoutine(*r);
}

void Runtime::StopAllRoutines(Component& owner) {
  Component* one[] = {&owner};
  StopRoutinesOf(one);
}

// Ends the routines of a whole group of components in one pass over the list, looking each owner
// up in a sorted copy of the group.
void Runtime::StopRoutinesOf(std::span<Component* const> comps) {
  if (comps.empty() || routines_.empty()) return;
  stopOwners_.assign(comps.begin(), comps.end());
  std::sort(stopOwners_.begin(), stopOwners_.end());
  // stopHit_ serves as a stack: a nested call adds its hits behind this mark and trims them off
  // again. It may also overwrite stopOwners_, which is why all hits are gathered before any
  // routine is ended.
  const size_t first = stopHit_.size();
  for (auto& r : routines_) {
    if (!r->done && std::binary_search(stopOwners_.begin(), stopOwners_.end(), r->owner)) {
      // All are marked before any ends, so a routine that waits for another one in the group is
      // finished when that one ends, not resumed for a last time.
      r->stopRequested = true;
      stopHit_.push_back(r.get());
    }
  }
  // Ending one may end others through nested calls: by index.
  for (size_t i = first; i < stopHit_.size(); ++i) {
    RoutineState* r = stopHit_[i];
    if (!r->running) FinishRoutine(*r);
  }
  stopHit_.resize(first);
}

// Resumes the routines whose wait is over. Ended ones are only marked during the walk and taken
// out after it, so indices hold while routines start and end others.
void Runtime::RunRoutines() {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& r = *routines_[i];
    if (r.done || r.running) continue;
    if (r.stopRequested || !r.ownerLife->alive) {
      FinishRoutine(r);
      continue;
    }
    // A timed wait of zero seconds is thus not met in the frame stored in the state, only in a
    // later one.
    bool later = time_.frameCount > r.frame;
    bool ready = false;
    switch (r.wait) {
      case WaitKind::Frame:
        ready = later;
        break;
      case WaitKind::GameSeconds:
        ready = later && time_.time >= r.until;
        break;
      case WaitKind::RealSeconds:
        ready = later && time_.unpausedTime >= r.until;
        break;
      // A routine waiting for another is resumed by that one's FinishRoutine, not by this poll.
      case WaitKind::Routine:
      case WaitKind::None:
        break;
    }
    if (ready) Resume(r);
  }
  // Ended states go to the spares, the rest keep their order.
  size_t kept = 0;
  for (auto& r : routines_) {
    if (r->done) {
      // A spare may lie unused for long and should not keep the token of a dead owner.
      r->ownerLife.reset();
      spareRoutines_.push_back(std::move(r));
    } else {
      // Before the first gap this moves an element onto itself, which unique_ptr permits.
      routines_[kept++] = std::move(r);
    }
  }
  routines_.resize(kept);
}

// --- joining the scene -----------------------------------------------------------

void Runtime::CollectComponents(Object& o, std::vector<Component*>& out, bool activeOnly) {
  if (activeOnly && !o.activeInHierarchy_) return;
  for (auto& c : o.components_)
    out.push_back(c.get());
  for (auto& ch : o.children_)
    CollectComponents(*ch, out, activeOnly);
}

// Gives a component its place in the scene once; later calls do nothing. The execution order is
// read here and kept, so a value that changes afterwards does not move it. The component waits in
// pendingRegister_ because an update list may be under way.
void Runtime::Register(Component& c) {
  if (c.registered_) return;
  c.registered_ = true;
  ++componentCount_;
  c.order_ = c.ExecutionOrder();
  c.sequence_ = nextSequence_++;
  pendingRegister_.push_back(&c);
}

// Puts waiting components into the bucket of their order. With buckets -1000 and 0, a component of
// order 0 goes to the end of the second, while one of order 5 opens a third behind it.
void Runtime::MergePending() {
  if (pendingRegister_.empty()) return;
  auto insert = [](BucketList& list, Component* c) {
    auto it = std::lower_bound(list.begin(), list.end(), c->order_,
                               [](const Bucket& b, int order) { return b.order < order; });
    if (it == list.end() || it->order != c->order_) it = list.insert(it, Bucket{c->order_, {}});
    it->items.push_back(c);
  };
  for (Component* c : pendingRegister_) {
    // It died while waiting. Compact merges before the graveyards are emptied, so the pointer can
    // still be read here.
    if (c->dying_) continue;
    insert(updateList_, c);
    insert(fixedList_, c);
    insert(lateList_, c);
  }
  pendingRegister_.clear();
}

// Brings whole trees into the scene in two passes. All objects are marked and registered first, so
// the first Awake already finds the trees complete; then one batch spans all roots, which lets the
// execution order hold across them.
void Runtime::Join(const std::vector<Object*>& roots) {
  std::vector<Component*> batch;
  for (Object* root : roots) {
    bool parentActive = !root->parent_ || root->parent_->activeInHierarchy_;
    root->activeInHierarchy_ = root->activeSelf_ && parentActive;
    root->ForEachInTree([this](Object& o) {
      if (o.runtime_ != this) ++objectCount_;
      o.runtime_ = this;
      // Parents are visited before their children, so the parent's flag is already final.
      if (o.parent_) o.activeInHierarchy_ = o.activeSelf_ && o.parent_->activeInHierarchy_;
      for (auto& c : o.components_)
        Register(*c);
    });
    CollectComponents(*root, batch, true);
  }
  RunCreationBatch(batch);
}

void Runtime::OnAttached(Object& o, Component& c) {
  Register(c);
  Component* one[] = {&c};
  // On an inactive object the component is only registered; RefreshActive awakens it when the
  // object becomes active.
  if (o.activeInHierarchy_) RunCreationBatch(one);
}

// Awakens and enables components one at a time: of two with equal order, the first gets Awake and
// OnEnable before the second gets Awake. Ties keep the order in which they were collected.
void Runtime::RunCreationBatch(std::span<Component*> comps) {
  // Findable from the moment they are on an active object: an Awake may look
  // for a component that is awakened later in the same batch.
  for (Component* c : comps) {
    if (!c->dying_ && c->object_->activeInHierarchy_) List(*c);
  }
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  // Most batches come in order already; sorting them would ask for a buffer.
  if (!std::is_sorted(comps.begin(), comps.end(), byOrder))
    std::stable_sort(comps.begin(), comps.end(), byOrder);
  for (Component* c : comps) {
    // Tested again for each component, since callbacks earlier in the batch may have destroyed it
    // or deactivated its object.
    if (c->destroyQueued_ || c->dying_ || !c->object_->activeInHierarchy_) continue;
    if (!c->awakened_) {
      c->awakened_ = true;
      Invoke(*c, "Awake", [c] { c->Awake(); });
    }
    // Awake itself may have disabled the component, deactivated its object or asked for its
    // destruction.
    if (c->enabled_ && !c->enabledNotified_ && c->object_->activeInHierarchy_ &&
        !c->destroyQueued_) {
      EnableComponent(*c);
    }
  }
}

void Runtime::EnableComponent(Component& c) {
  // Set before the callback, so an OnEnable that leads back here is not called twice.
  // DisableComponent needs the same flag, so a component that was not told of its enabling is not
  // told of a disabling either.
  c.enabledNotified_ = true;
  QueueStart(c);
  Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Runtime::DisableComponent(Component& c) {
  if (!c.enabledNotified_) return;
  c.enabledNotified_ = false;
  Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Runtime::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  // Held as a Ref: the component may be destroyed before its turn comes.
  startQueue_.emplace_back(&c);
}

void Runtime::NotifyDisabled(const std::vector<Component*>& comps) {
  for (Component* c : comps)
    DisableComponent(*c);
}

// Recomputes the active state from `o` downwards. The flags of the whole subtree are settled
// before any callback runs, so callbacks see the final state, and those leaving are told before
// those arriving.
void Runtime::RefreshActive(Object& o) {
  Scratch<Object*> activated(objectLists_);
  Scratch<Object*> deactivated(objectLists_);
  // An object whose state does not change leaves its descendants unchanged.
  auto walk = [&](auto& self, Object& obj, bool parentActive) -> void {
    bool now = obj.activeSelf_ && parentActive;
    if (now == obj.activeInHierarchy_) return;
    obj.activeInHierarchy_ = now;
    (now ? activated : deactivated).list.push_back(&obj);
    for (auto& ch : obj.children_)
      self(self, *ch, now);
  };
  walk(walk, o, !o.parent_ || o.parent_->activeInHierarchy_);

  if (!deactivated.list.empty()) {
    Scratch<Component*> comps(componentLists_);
    for (Object* obj : deactivated.list) {
      for (auto& c : obj->components_)
        comps.list.push_back(c.get());
    }
    // Taken out of the type registries before the first OnDisable, so no search made there finds a
    // component of this group.
    for (Component* c : comps.list)
      Unlist(*c);
    NotifyDisabled(comps.list);
    // Deactivation ends routines for good; becoming active again does not continue them.
    StopRoutinesOf(comps.list);
  }
  if (!activated.list.empty()) {
    Scratch<Component*> comps(componentLists_);
    for (Object* obj : activated.list) {
      for (auto& c : obj->components_)
        comps.list.push_back(c.get());
    }
    // Covers both cases: components active for the first time get Awake, the others only OnEnable.
    RunCreationBatch(comps.list);
  }
}

// --- objects ---------------------------------------------------------------------

Object& Runtime::CreateObject(std::string name, Object* parent) {
  return AddToScene(Object::Create(std::move(name)), parent);
}

Object& Runtime::AddToScene(std::unique_ptr<Object> root, Object* parent) {
  Object& ref = *root;
  // A parent outside this runtime is reported and dropped; the tree still joins, as a root.
  if (parent && parent->runtime_ != this) {
    Log::Error("Object '" + ref.Name() + "' can't join the scene under '" + parent->Name() +
               "', which is not part of it");
    parent = nullptr;
  }
  if (parent) {
    parent->InsertChild(std::move(root), parent->children_.size());
  } else {
    roots_.push_back(std::move(root));
  }
  Join({&ref});
  return ref;
}

// Builds a detached copy. Refs copied while the components are cloned are recorded by the context,
// and those aimed inside the source are then turned to their counterparts.
std::unique_ptr<Object> Runtime::CloneTree(const Object& source) {
  CloneContext ctx;
  auto copy = [&ctx](auto& self, const Object& src) -> std::unique_ptr<Object> {
    auto o = Object::Create(src.name_);
    ctx.Map(&src, o.get());
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    // As if the copy were a root; Join works it out again from the real parent.
    o->activeInHierarchy_ = src.activeSelf_;
    o->transform_.localPosition_ = src.transform_.localPosition_;
    o->transform_.localRotation_ = src.transform_.localRotation_;
    o->transform_.localScale_ = src.transform_.localScale_;
    for (const auto& c : src.components_) {
      std::unique_ptr<Component> cc = c->Clone();
      ctx.Map(c.get(), cc.get());
      cc->object_ = o.get();
      o->components_.push_back(std::move(cc));
    }
    for (const auto& ch : src.children_) {
      auto child = self(self, *ch);
      child->activeInHierarchy_ = child->activeSelf_ && o->activeInHierarchy_;
      o->InsertChild(std::move(child), o->children_.size());
    }
    return o;
  };
  std::unique_ptr<Object> root = copy(copy, source);
  // Only now does the map cover the tree: a Ref may point to an object copied after its holder.
  // Targets outside the source are kept.
  ctx.Remap();
  return root;
}

Object& Runtime::Instantiate(const Object& source, Object* parent) {
  return AddToScene(CloneTree(source), parent);
}

Object& Runtime::Instantiate(const Object& source, const Vec3& position, const Quat& rotation,
                             Object* parent) {
  // The pose is set before the copy joins, so Awake already sees the final place.
  auto copy = CloneTree(source);
  if (parent && parent->runtime_ == this) {
    // Place in world space under the parent before the copy joins the scene.
    Transform& pt = parent->GetTransform();
    // For an unrotated, unscaled parent at (10, 0, 0), the world position (12, 0, 0) becomes the
    // local (2, 0, 0).
    copy->transform_.localPosition_ = pt.InverseTransformPoint(position);
    copy->transform_.localRotation_ = math::Normalize(math::Inverse(pt.Rotation()) * rotation);
  } else {
    // With no usable parent the copy becomes a root, for which world and local pose are the same.
    copy->transform_.localPosition_ = position;
    copy->transform_.localRotation_ = math::Normalize(rotation);
  }
  copy->transform_.ForceInvalidate();
  return AddToScene(std::move(copy), parent);
}

// Only queues: the object stays alive and findable until RunDestruction. Repeated calls queue it
// once.
void Runtime::Destroy(Object& object) {
  if (object.runtime_ != this) {
    Log::Warning("Destroy of '" + object.Name() + "', which is not in the scene, ignored");
    return;
  }
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyObjects_.emplace_back(&object);
}

void Runtime::Destroy(Component& component) {
  if (!component.object_ || component.object_->runtime_ != this) return;
  if (component.destroyQueued_) return;
  component.destroyQueued_ = true;
  destroyComponents_.emplace_back(&component);
}

void Runtime::Destroy(Object& object, float seconds) {
  if (seconds <= 0) {
    Destroy(object);
    return;
  }
  // Kept in time order (ties in call order): a frame looks at the front only.
  Scheduled s{Ref<Object>(&object), time_.time + seconds};
  auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), s.when,
                             [](double when, const Scheduled& x) { return when < x.when; });
  scheduled_.insert(at, std::move(s));
}

void Runtime::DontDestroyOnLoad(Object& object) {
  // LoadSceneNow looks at the flag of roots only, so it is set there and keeps the whole tree.
  object.Root().surviveLoad_ = true;
}

// Takes an object out of its parent or the root list and hands over ownership; null if this
// runtime does not hold it as a root.
std::unique_ptr<Object> Runtime::Detach(Object& o) {
  if (o.parent_) return o.DetachFromParent();
  // From the back: short-lived roots (flying pieces, effects) are the newest.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    if (it->get() == &o) {
      std::unique_ptr<Object> self = std::move(*it);
      // A reverse iterator's base lies one element past the one it names, so the next iterator's
      // base is the position to erase.
      roots_.erase(std::next(it).base());
      return self;
    }
  }
  return nullptr;
}

void Runtime::SetParent(Object& child, Object* parent, bool worldPositionStays) {
  if (child.parent_ == parent) return;
  // Refuses a parent from elsewhere, and one inside the child's own tree, which would close a
  // cycle and leave the tree without an owner.
  if (parent &&
      (parent->runtime_ != this || parent->GetTransform().IsChildOf(child.GetTransform()))) {
    Log::Error("Can't parent '" + child.Name() + "' under '" + parent->Name() + "'");
    return;
  }
  Transform& t = child.transform_;
  // The world pose depends on the old parent, so it is read before the child is detached.
  Vec3 wp = t.Position();
  Quat wr = t.Rotation();
  Vec3 ws = t.LossyScale();
  std::unique_ptr<Object> self = Detach(child);
  if (!self) return;
  if (parent) {
    parent->InsertChild(std::move(self), parent->children_.size());
  } else {
    roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    Vec3 ps = parent ? parent->GetTransform().LossyScale() : Vec3(1);
    // A world scale of 6 under a parent of scale 3 becomes a local 2. On an axis where the
    // parent's scale is 0 there is nothing to divide by, and the world value is taken as it is.
    t.localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
    t.SetPositionAndRotation(wp, wr);
  }
  t.ForceInvalidate();
  // The new parent may differ in active state from the old one; callbacks run only if the child's
  // state really changes.
  RefreshActive(child);
}

// --- destruction -----------------------------------------------------------------

void Runtime::RunScheduledDestroys() {
  size_t due = 0;
  while (due < scheduled_.size() && time_.time >= scheduled_[due].when)
    ++due;
  if (due == 0) return;
  // Destroy only queues, so the list is not touched while it is read.
  for (size_t i = 0; i < due; ++i) {
    if (Object* o = scheduled_[i].object.Get()) Destroy(*o);
  }
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(due));
}

// Repeats until both queues stay empty, because OnDisable and OnDestroy may ask for more
// destruction. Single components go before whole objects in each round.
void Runtime::RunDestruction() {
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The queues take the borrowed lists' room for what is queued meanwhile.
    Scratch<Ref<Component>> comps(componentRefLists_);
    Scratch<Ref<Object>> objs(objectRefLists_);
    comps.list.swap(destroyComponents_);
    objs.list.swap(destroyObjects_);
    for (auto& r : comps.list) {
      if (Component* c = r.Get()) DestroyComponentNow(*c);
    }
    for (auto& r : objs.list) {
      if (Object* o = r.Get()) DestroyNow(*o);
    }
  }
  // Lists and registries must let go of dying components before the graveyards free them.
  Compact();
  // A send under way still holds plain pointers to what it has yet to call.
  if (sending_ > 0) return;
  graveyard_.clear();
  componentGraveyard_.clear();
}

// Destroys many roots at once. The dead stay in roots_ until a single sweep moves them to the
// graveyard, instead of one search and erase per root.
void Runtime::DestroyRoots(const std::vector<Ref<Object>>& roots) {
  // Callbacks first for all, then one pass over the root list: unloading a
  // scene of many roots stays linear.
  for (auto& r : roots) {
    if (Object* o = r.Get()) DestroyNow(*o, false);
  }
  for (auto& r : roots_) {
    if (!r->IsAlive()) graveyard_.push_back(std::move(r));
  }
  std::erase_if(roots_, [](const std::unique_ptr<Object>& r) { return !r; });
  RunDestruction();
}

// Ends a tree in stages: OnDisable for all its components, then OnDestroy for all, and only then
// are they marked dead. Refs between members of the tree therefore still work inside those
// callbacks.
void Runtime::DestroyNow(Object& o, bool detach) {
  Scratch<Object*> objs(objectLists_);
  o.ForEachInTree([&objs](Object& x) { objs.list.push_back(&x); });
  Scratch<Component*> comps(componentLists_);
  for (Object* x : objs.list) {
    x->destroyQueued_ = true;
    for (auto& c : x->components_)
      comps.list.push_back(c.get());
  }
  for (Component* c : comps.list)
    DisableComponent(*c);
  for (Component* c : comps.list) {
    // A component that was never awakened, for instance on an object that was never active, gets
    // no OnDestroy.
    if (c->awakened_ && !c->dying_) Invoke(*c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  // After OnDestroy, so that routines started there are ended too.
  StopRoutinesOf(comps.list);
  for (Component* c : comps.list) {
    Unlist(*c);
    // The tests here and for the objects below keep something already dead from being counted off
    // twice.
    if (c->registered_ && !c->dying_) --componentCount_;
    c->dying_ = true;
    // From here Refs read as none, though the memory stays until the graveyard is emptied.
    c->MarkDead();
  }
  for (Object* x : objs.list) {
    if (x->IsAlive()) --objectCount_;
    x->MarkDead();
  }
  listsDirty_ = true;
  if (!detach && !o.parent_) return;  // the caller sweeps the root list
  if (std::unique_ptr<Object> self = Detach(o)) graveyard_.push_back(std::move(self));
}

void Runtime::DestroyComponentNow(Component& c) {
  if (c.dying_) return;
  DisableComponent(c);
  if (c.awakened_) Invoke(c, "OnDestroy", [&c] { c.OnDestroy(); });
  Component* one[] = {&c};
  StopRoutinesOf(one);
  Unlist(c);
  if (c.registered_) --componentCount_;
  c.dying_ = true;
  c.MarkDead();
  listsDirty_ = true;
  auto& list = c.object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      // Ownership moves to the graveyard instead of ending here, as the update lists still hold
      // the pointer until Compact.
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Runtime::Compact() {
  MergePending();
  CompactRegistries();
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto compact = [](BucketList& list, bool Component::*skip) {
    for (auto& b : list) {
      // The flag belongs to one list, so a component can leave the Update list and stay in the
      // LateUpdate one.
      std::erase_if(b.items, [skip](Component* c) { return c->dying_ || c->*skip; });
    }
    std::erase_if(list, [](const Bucket& b) { return b.items.empty(); });
  };
  compact(updateList_, &Component::skipUpdate_);
  compact(fixedList_, &Component::skipFixedUpdate_);
  compact(lateList_, &Component::skipLateUpdate_);
}

// --- scenes ----------------------------------------------------------------------

void Runtime::LoadScene(int buildIndex) {
  pendingScene_ = buildIndex;
}

void Runtime::LoadPending() {
  if (pendingScene_ < 0) return;
  int index = pendingScene_;
  // Cleared before loading, so a LoadScene called while the new scene awakens is kept for the next
  // frame.
  pendingScene_ = -1;
  LoadSceneNow(index);
}

std::string Runtime::ActiveSceneName() const {
  if (activeScene_ < 0 || activeScene_ >= SceneCount()) return {};
  return buildList_[static_cast<size_t>(activeScene_)].name;
}

// Unloads before it builds, so old and new roots do not exist together, except for those marked to
// survive. An index outside the build list leaves the present scene untouched.
void Runtime::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    return;
  }
  for (auto& m : modules_)
    m->OnSceneUnloading(*this);
  std::vector<Ref<Object>> leaving;
  for (auto& r : roots_) {
    if (!r->surviveLoad_) leaving.emplace_back(r.get());
  }
  DestroyRoots(leaving);

  int previous = activeScene_;
  std::vector<std::unique_ptr<Object>> built =
      buildList_[static_cast<size_t>(buildIndex)].build(*this);
  // Set before Join, so the new scene's Awake calls already read its name as the active one.
  activeScene_ = buildIndex;
  std::vector<Object*> joined;
  for (auto& r : built) {
    if (!r) continue;
    joined.push_back(r.get());
    // The roots enter the list before Join, since searches made in Awake walk roots_.
    roots_.push_back(std::move(r));
  }
  Join(joined);
  for (auto& m : modules_)
    m->OnSceneLoaded(*this);
  onActiveSceneChanged.Invoke(previous, buildIndex);
}

// --- find ------------------------------------------------------------------------

size_t Runtime::NextRegistryIndex() {
  static size_t next = 0;
  return next++;
}

// Builds the list for one searched type from the active scene; List and Unlist keep it up to date
// afterwards. Sorting by sequence is what lets them find an entry by binary search.
Runtime::Registry& Runtime::MakeRegistry(size_t index, bool (*matches)(Component*)) const {
  if (registries_.size() <= index) registries_.resize(index + 1);
  registries_[index] = std::make_unique<Registry>();
  Registry& r = *registries_[index];
  r.matches = matches;
  std::vector<Component*> all;
  for (const auto& root : roots_)
    CollectComponents(*root, all, true);
  for (Component* c : all) {
    // Components that have joined but are not yet findable are left out; List adds them when their
    // batch runs.
    if (c->findable_ && matches(c)) r.items.push_back({c->sequence_, c});
  }
  std::sort(r.items.begin(), r.items.end(),
            [](const Listed& a, const Listed& b) { return a.sequence < b.sequence; });
  // Every concrete type's membership is found again with this one counted.
  std::fill(registriesByTypeKnown_.begin(), registriesByTypeKnown_.end(), false);
  return r;
}

// Remembers for each concrete type which registries accept it, so the match runs once per type and
// not once per component. This relies on the answer depending on the type alone.
const std::vector<uint32_t>& Runtime::RegistriesFor(Component& c) const {
  const uint32_t id = c.TypeId();
  if (id >= registriesByType_.size()) {
    registriesByType_.resize(id + 1);
    registriesByTypeKnown_.resize(id + 1, false);
  }
  std::vector<uint32_t>& list = registriesByType_[id];
  if (!registriesByTypeKnown_[id]) {
    list.clear();
    for (size_t i = 0; i < registries_.size(); ++i) {
      if (registries_[i] && registries_[i]->matches(&c)) list.push_back(static_cast<uint32_t>(i));
    }
    registriesByTypeKnown_[id] = true;
  }
  return list;
}

namespace {

// Finds the first entry whose sequence is not below the given one. Emptied entries keep their
// sequence, so the search works across them.
template <class Items>
auto BySequence(Items& items, uint64_t sequence) {
  return std::lower_bound(items.begin(), items.end(), sequence,
                          [](const auto& e, uint64_t s) { return e.sequence < s; });
}

}  // namespace

void Runtime::List(Component& c) {
  if (c.findable_) return;
  c.findable_ = true;
  for (uint32_t i : RegistriesFor(c)) {
    Registry& r = *registries_[i];
    // A new component has the highest sequence so far and is simply appended; only one that
    // returns, or is late to be listed, needs the search.
    if (r.items.empty() || r.items.back().sequence < c.sequence_) {
      r.items.push_back({c.sequence_, &c});
      continue;
    }
    auto it = BySequence(r.items, c.sequence_);
    // Its own hole is still there. With entries 3, 7 (empty) and 9, component 7 takes its old slot
    // again and nothing shifts.
    if (it != r.items.end() && it->sequence == c.sequence_) {
      it->component = &c;
      --r.holes;
    } else {
      r.items.insert(it, {c.sequence_, &c});
    }
  }
}

// Empties the entry instead of erasing it, so no others shift; CompactRegistries removes the holes
// of a frame in one go.
void Runtime::Unlist(Component& c) {
  if (!c.findable_) return;
  c.findable_ = false;
  for (uint32_t i : RegistriesFor(c)) {
    Registry& r = *registries_[i];
    auto it = BySequence(r.items, c.sequence_);
    if (it == r.items.end() || it->component != &c) continue;
    it->component = nullptr;
    ++r.holes;
    registryHoles_ = true;
  }
}

void Runtime::CompactRegistries() {
  if (!registryHoles_) return;
  registryHoles_ = false;
  for (auto& r : registries_) {
    if (!r || r->holes == 0) continue;
    std::erase_if(r->items, [](const Listed& e) { return !e.component; });
    r->holes = 0;
  }
}

// Returns the first match in depth-first order. An inactive object ends the search of its branch,
// as nothing below it can be active.
Object* Runtime::FindWithTag(std::string_view tag) const {
  Object* found = nullptr;
  auto walk = [&](auto& self, Object& o) -> bool {
    if (!o.activeInHierarchy_) return false;
    if (o.tag_ == tag) {
      found = &o;
      return true;
    }
    for (auto& ch : o.children_) {
      if (self(self, *ch)) return true;
    }
    return false;
  };
  for (auto& r : roots_) {
    if (walk(walk, *r)) break;
  }
  return found;
}

std::vector<Object*> Runtime::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& r : roots_) {
    r->ForEachInTree([&](Object& o) {
      if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
  }
  return out;
}

Object* Runtime::FindByName(std::string_view name) const {
  for (auto& r : roots_) {
    Object* found = nullptr;
    r->ForEachInTree([&](Object& o) {
      // The tree walk cannot be cut short, so later matches are ignored to keep the first.
      if (!found && o.activeInHierarchy_ && o.name_ == name) found = &o;
    });
    if (found) return found;
  }
  return nullptr;
}

// --- application -----------------------------------------------------------------

void Runtime::SetApplicationPaused(bool paused) {
  paused_ = paused;
  for (auto& m : modules_)
    m->OnApplicationPause(*this, paused);
  // Refs are gathered first because a handler may change the trees. Objects created by a handler
  // are not told.
  std::vector<Ref<Object>> objs;
  for (auto& r : roots_)
    r->ForEachInTree([&](Object& o) { objs.emplace_back(&o); });
  for (auto& r : objs) {
    if (Object* o = r.Get()) {
      SendToComponents(*o, "OnApplicationPause",
                       [paused](Component& c) { c.OnApplicationPause(paused); });
    }
  }
}

// Logs a line such as: Exception in Start of Door on object 'Gate': no key. A component without an
// object shows ? for its name.
void Runtime::ReportFault(const Component& c, std::string_view callback,
                          std::string_view what) const {
  std::string line = "Exception in ";
  line += callback;
  line += " of ";
  line += c.TypeName();
  line += " on object '";
  line += c.object_ ? c.object_->Name() : std::string("?");
  line += "': ";
  line += what;
  Log::Error(line);
}

}  // namespace engine
