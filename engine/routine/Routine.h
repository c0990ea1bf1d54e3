#pragma once
// Routines: functions that run over several frames, written as coroutines.
//
//   engine::Routine Blink(Ref<Object> target) {
//     engine::WaitSeconds pause{0.5f};  // a wait object can be awaited again
//     while (true) {
//       target->SetActive(!target->ActiveSelf());
//       co_await pause;
//     }
//   }
//   handle = StartRoutine(Blink(target));
//
// A routine belongs to the component that started it. Starting runs it at
// once until its first wait. Waits:
//   co_await WaitFrame{}            resumes in the next frame's routine phase
//   co_await WaitSeconds{s}         s seconds of scaled (game) time
//   co_await WaitRealSeconds{s}     s seconds of unscaled time (held while the
//                                   game is paused, see Time::paused)
//   co_await handle                 until that routine has ended
//   co_await SomeRoutine()          starts it on the same component and waits for it
// A seconds wait resumes in the first routine phase, in a later frame, at
// which the clock has reached the end of the wait.
// Stopping a routine, stopping all routines of its component, destroying the
// component or deactivating its object ends it: its locals are destroyed and
// it never resumes. Disabling the component alone does not stop it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/Coro.h"

namespace engine {

struct RoutineState;

// Identifies a started routine; stays valid (and reads "not running") after
// the routine ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct WaitFrame {};
struct WaitSeconds {
  float seconds = 0;
};
struct WaitRealSeconds {
  float seconds = 0;
};

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Routine };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;

    // Frames come from a pool by size: starting a routine reuses the frame
    // of one that ended, so routines that come and go in play allocate nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Suspend {
      bool ready = false;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(coro::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitFrame);
    Suspend await_transform(WaitSeconds w);
    Suspend await_transform(WaitRealSeconds w);
    Suspend await_transform(RoutineHandle h);
    Suspend await_transform(Routine&& nested);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
