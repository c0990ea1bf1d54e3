#include "engine/scene/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

// An authored listener whose call runs a test's function.
struct FunctionCall : AuthoredCall {
  std::function<void()> run;
  explicit FunctionCall(std::function<void()> f) : run(std::move(f)) {}
  void Call(Object&, const ListenerArgument&) const override { run(); }
};

// The target has to be a living object, or the raise skips the listener. The component and method
// names stay empty because a raise uses only the bound call.
AuthoredListener Authored(Object& target, std::function<void()> run) {
  AuthoredListener l;
  l.target = &target;
  l.call = std::make_shared<FunctionCall>(std::move(run));
  return l;
}

// A raise calls exactly the listeners registered when it began: an authored
// listener that adds or removes a code-added one changes only the next raise.
TEST(EventTest, AuthoredListenerChangingCodeListenersChangesOnlyTheNextRaise) {
  testing::TestRuntime t;
  Object& screen = t->CreateObject("Screen");
  std::vector<std::string> log;
  Event<> event;
  ListenerId doomed = event.AddListener([&] { log.push_back("doomed"); });
  event.AddAuthoredListener(Authored(screen, [&] {
    log.push_back("authored");
    // Removal succeeds only in the first raise, so "late" is added once however often the event is
    // raised.
    if (event.RemoveListener(doomed)) {
      event.AddListener([&] { log.push_back("late"); });
    }
  }));

  event.Invoke();
  // "doomed" still runs after its removal because Invoke copied the code-added entries before
  // calling the authored ones.
  EXPECT_EQ(log, (std::vector<std::string>{"authored", "doomed"}));
  log.clear();
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"authored", "late"}));
}

TEST(EventTest, AuthoredListenerAddingAnAuthoredOneChangesOnlyTheNextRaise) {
  testing::TestRuntime t;
  Object& screen = t->CreateObject("Screen");
  int late = 0;
  Event<> event;
  event.AddAuthoredListener(Authored(screen, [&] {
    // Only the first raise sees a list of one, so a single extra listener is added and the second
    // raise counts 1.
    if (event.AuthoredListenerList().size() == 1)
      event.AddAuthoredListener(Authored(screen, [&] { ++late; }));
  }));
  event.Invoke();
  EXPECT_EQ(late, 0);
  event.Invoke();
  EXPECT_EQ(late, 1);
}

// The same holds for code-added listeners changing each other, and for a
// raise inside a raise: each sees the listeners of its own start.
TEST(EventTest, CodeListenersChangingTheListDuringARaiseChangeOnlyTheNextRaise) {
  std::vector<std::string> log;
  Event<int> event;
  ListenerId later = 0;
  event.AddListener([&](int depth) {
    log.push_back("first:" + std::to_string(depth));
    if (depth == 0) {
      EXPECT_TRUE(event.RemoveListener(later));
      EXPECT_FALSE(event.RemoveListener(later));  // gone already, though called below
      EXPECT_FALSE(event.HasListener(later));
      event.AddListener([&](int d) { log.push_back("added:" + std::to_string(d)); });
      event.Invoke(1);
    }
  });
  later = event.AddListener([&](int d) { log.push_back("later:" + std::to_string(d)); });

  event.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first:0", "first:1", "added:1", "later:0"}));
  EXPECT_EQ(event.ListenerCount(), 2u);
  log.clear();
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first:2", "added:2"}));
}

// A listener may end the event's owner: the raise finishes with the
// listeners of its start (the sanitizer build checks nothing freed is read).
TEST(EventTest, ListenerDestroyingTheEventFinishesTheRaise) {
  testing::TestRuntime t;
  Object& screen = t->CreateObject("Screen");
  std::vector<std::string> log;
  auto owned = std::make_unique<Event<>>();
  owned->AddAuthoredListener(Authored(screen, [&] { log.push_back("authored"); }));
  owned->AddAuthoredListener(Authored(screen, [&] {
    log.push_back("clears");
    owned->ClearAuthoredListeners();
  }));
  owned->AddAuthoredListener(Authored(screen, [&] { log.push_back("authored late"); }));
  owned->AddListener([&] {
    log.push_back("ends");
    owned.reset();
  });
  owned->AddListener([&] { log.push_back("after"); });
  owned->Invoke();
  EXPECT_EQ(log,
            (std::vector<std::string>{"authored", "clears", "authored late", "ends", "after"}));
  EXPECT_EQ(owned, nullptr);
}

TEST(ScopedConnectionTest, ReleasesItsListenerWhenDestroyedReleasedOrAssignedOver) {
  Event<int> event;
  std::vector<int> got;
  {
    ScopedConnection scoped = event.Connect([&](int v) { got.push_back(v); });
    EXPECT_TRUE(scoped.Connected());
    event.Invoke(1);
  }
  event.Invoke(2);  // gone with its holder
  EXPECT_EQ(got, std::vector<int>{1});
  EXPECT_EQ(event.ListenerCount(), 0u);

  ScopedConnection held = event.Connect([&](int v) { got.push_back(10 + v); });
  ScopedConnection moved = std::move(held);  // the listener follows the move
  // NOLINTNEXTLINE(bugprone-use-after-move,clang-analyzer-cplusplus.Move): checked on purpose
  EXPECT_FALSE(held.Connected());
  event.Invoke(3);
  moved = event.Connect([&](int v) { got.push_back(20 + v); });  // the first one goes
  event.Invoke(4);
  moved.Release();
  event.Invoke(5);
  EXPECT_EQ(got, (std::vector<int>{1, 13, 24}));
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(ScopedConnectionTest, OutlivingItsEventOrFollowingAMovedEventIsSafe) {
  int calls = 0;
  ScopedConnection outlives;
  {
    Event<> event;
    outlives = event.Connect([&] { ++calls; });
    // The move hands over the shared listener table itself, so the connection's weak pointer still
    // finds it.
    Event<> moved = std::move(event);
    moved.Invoke();
    EXPECT_TRUE(outlives.Connected());
  }
  EXPECT_FALSE(outlives.Connected());
  outlives.Release();  // the event is gone: nothing to touch
  EXPECT_EQ(calls, 1);
}

TEST(ConnectionsTest, ACopyHoldsNoneAndTheOriginalStillReleasesItsOwn) {
  Event<> event;
  int calls = 0;
  auto held = std::make_unique<Connections>();
  held->Add(event.Connect([&] { ++calls; }));
  Connections copy = *held;
  EXPECT_TRUE(copy.Empty());
  // Destroying the original removes the listener even though the copy is still in scope.
  held.reset();
  event.Invoke();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
