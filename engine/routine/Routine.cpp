#include "engine/routine/Routine.h"

#include <array>
#include <new>
#include <vector>

#include "engine/scene/Runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VORN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VORN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VORN_POISON(p, n) ((void)(p), (void)(n))
#define VORN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

// Freed frames, by size class. Routines run on the thread of their runtime;
// one pool per thread needs no lock. Frames larger than the last class go
// to the heap as usual.
class FramePool {
 public:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kClasses = 64;  // up to 4 KB

  ~FramePool();
  void* Take(std::size_t size);
  void Give(void* frame, std::size_t size) noexcept;

 private:
  static std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }
  std::array<std::vector<void*>, kClasses> free_;
};

// Stays readable after the pool is gone: frames freed later (at thread exit)
// go straight back to the heap.
thread_local bool tPoolGone = false;

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

FramePool::~FramePool() {
  tPoolGone = true;
  for (std::size_t c = 0; c < kClasses; ++c) {
    for (void* p : free_[c]) {
      VORN_UNPOISON(p, c * kStep);
      ::operator delete(p);
    }
  }
}

void* FramePool::Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  auto& list = free_[c];
  if (list.empty()) return ::operator new(c* kStep);
  void* p = list.back();
  list.pop_back();
  VORN_UNPOISON(p, c * kStep);
  return p;
}

void FramePool::Give(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  try {
    free_[c].push_back(frame);
    VORN_POISON(frame, c * kStep);
  } catch (...) {
    ::operator delete(frame);  // no room to keep it: give it back
  }
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (tPoolGone) return ::operator new(size);
  return Pool().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (tPoolGone) {
    ::operator delete(frame);
    return;
  }
  Pool().Give(frame, size);
}

using Suspend = Routine::promise_type::Suspend;

Suspend Routine::promise_type::await_transform(WaitFrame) {
  state->wait = WaitKind::Frame;
  state->frame = state->runtime->GetTime().frameCount;
  return {false};
}

Suspend Routine::promise_type::await_transform(WaitSeconds w) {
  const Time& t = state->runtime->GetTime();
  state->wait = WaitKind::GameSeconds;
  state->frame = t.frameCount;
  state->until = t.time + static_cast<double>(w.seconds);
  return {false};
}

Suspend Routine::promise_type::await_transform(WaitRealSeconds w) {
  const Time& t = state->runtime->GetTime();
  state->wait = WaitKind::RealSeconds;
  state->frame = t.frameCount;
  state->until = t.unpausedTime + static_cast<double>(w.seconds);
  return {false};
}

Suspend Routine::promise_type::await_transform(RoutineHandle h) {
  RoutineState* other = state->runtime->FindRoutine(h.id);
  // Nothing would wake a routine that waits for an ended one or for itself, so these cases do not
  // wait.
  if (!other || other->done || other == state) return {true};
  state->wait = WaitKind::Routine;
  state->awaited = h.id;
  other->waiters.push_back(state->id);
  return {false};
}

Suspend Routine::promise_type::await_transform(Routine&& nested) {
  RoutineHandle h = state->runtime->StartNested(std::move(nested));
  return await_transform(h);
}

}  // namespace engine
