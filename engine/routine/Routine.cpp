/*
 * Each co_await in a routine lands in one of these overloads, which record on the routine's state
 * what it waits for, using the runtime's clock. Returning {false} suspends the coroutine, while
 * {true} lets it run straight on.
 */
#include "engine/routine/Routine.h"

#include "engine/scene/Runtime.h"

namespace engine {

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
  state->until = t.unscaledTime + static_cast<double>(w.seconds);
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
