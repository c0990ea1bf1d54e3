/*
 * Raises EventWrapper events and compares what their listeners leave behind: mostly lines in a
 * shared log, so that order, count and payload are checked in one comparison. Plain structs serve
 * where the life of the target doesn't matter. Components made in a test runtime serve where it
 * does, since a listener can notice only the end of a tracked target. Several tests also compare
 * the wrapper's listener count with the inner event's, because the two differ between a target's
 * end and the dropping of its registration.
 */
#include "core/EventWrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

// Not a tracked type, so its listeners count as alive for good: a Recorder must outlive the last
// raise that can reach it. `event` is needed only by the two methods that change the listeners
// during a raise.
struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  EventWrapper<int>* event = nullptr;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
  void RemoveSelf(int v) {
    log->push_back(name + ":" + std::to_string(v));
    event->RemoveListener({this, &Recorder::RemoveSelf});
  }
  // Adds one more registration on every raise, so the second raise already finds one OnOther and
  // adds another.
  void AddLate(int v) {
    log->push_back(name + ":" + std::to_string(v));
    event->AddListener({this, &Recorder::OnOther});
  }
};

TEST(EventWrapperTest, CallsEveryRegistrationInOrderOfAddingAndRemovesByTargetAndMethod) {
  std::vector<std::string> log;
  EventWrapper<int> event;
  Recorder a{&log, "a"}, b{&log, "b"};
  event.Invoke(0);  // no listeners: nothing happens
  event.AddListener({&a, &Recorder::OnValue});
  event.AddListener({&b, &Recorder::OnValue});
  event.AddListener({&a, &Recorder::OnValue});  // twice: called twice
  event.AddListener({&a, &Recorder::OnOther});
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a-other:1"}));

  // A freshly made listener for the same target and method removes both
  // registrations of it and nothing else.
  log.clear();
  // OnValue and OnOther share target and method type, so only the stored bytes of the method
  // pointer keep a-other registered here.
  event.RemoveListener(EventWrapper<int>::Listener(&a, &Recorder::OnValue));
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a-other:2"}));
}

TEST(EventWrapperTest, AssignedWrapperKeepsItsCodeListenersRemovable) {
  std::vector<std::string> log;
  EventWrapper<int> event;
  EventWrapper<int> other;
  Recorder a{&log, "a"};
  event.AddListener({&a, &Recorder::OnValue});
  event = other;
  // The count asks the inner event for the registration's id, so 1 means that the id outlived the
  // assignment.
  EXPECT_EQ(event.ListenerCount(), 1u);
  event.RemoveListener({&a, &Recorder::OnValue});
  event.Invoke(1);
  EXPECT_TRUE(log.empty());
}

TEST(EventWrapperTest, ChangesDuringARaiseCountFromTheNextRaise) {
  std::vector<std::string> log;
  EventWrapper<int> event;
  Recorder self{&log, "self", &event}, adder{&log, "adder", &event}, last{&log, "last"};
  event.AddListener({&self, &Recorder::RemoveSelf});
  event.AddListener({&adder, &Recorder::AddLate});
  event.AddListener({&last, &Recorder::OnValue});
  event.Invoke(1);
  // `self` has removed itself and `adder` has added OnOther by now, yet neither change shows, as
  // the raise works on the list taken at its start.
  EXPECT_EQ(log, (std::vector<std::string>{"self:1", "adder:1", "last:1"}));
  log.clear();
  event.Invoke(2);
  // The OnOther added in the first raise runs last, in order of adding; the one added during this
  // raise is not called yet.
  EXPECT_EQ(log, (std::vector<std::string>{"adder:2", "last:2", "adder-other:2"}));
}

struct Target : engine::Component {
  ENGINE_COMPONENT(Target)
 public:
  // Points outside the component, so the count can still be read once the component is gone.
  int* calls = nullptr;
  void Hit() { ++*calls; }
};

TEST(EventWrapperTest, ListenerOfADestroyedComponentIsSkipped) {
  engine::testing::TestRuntime t;
  int calls = 0;
  auto& target = t->CreateObject("T").AddComponent<Target>();
  target.calls = &calls;
  EventWrapper<> event;
  event.AddListener({&target, &Target::Hit});
  event.Invoke();
  EXPECT_EQ(calls, 1);
  t->Destroy(target.GetObject());
  t.Frame();
  event.Invoke();  // the destroyed component is not called
  EXPECT_EQ(calls, 1);
}

struct OrderedTarget : engine::Component {
  ENGINE_COMPONENT(OrderedTarget)
 public:
  std::vector<std::string>* log = nullptr;
  void Hit() { log->push_back(GetObject().Name()); }
};

TEST(EventWrapperTest, ADestroyedTargetIsSkippedThenDroppedWithTheOthersCalledInOrder) {
  // The first registration is the one that notes a skip for the wrapper:
  // whichever dies, the raise after the skip drops it.
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"a", {"b", "c", "b", "c"}}, {"b", {"a", "c", "a", "c"}}, {"c", {"a", "b", "a", "b"}}};
  // Each round destroys one of three targets and raises twice, so the log holds the two survivors
  // twice: "b", "c", "b", "c" when "a" dies. Destroying "a" also drops the registration that holds
  // the skip note, which the wrapper must keep alive by itself.
  for (const auto& [dead, expected] : cases) {
    SCOPED_TRACE(dead);
    engine::testing::TestRuntime t;
    std::vector<std::string> log;
    EventWrapper<> event;
    for (const char* name : {"a", "b", "c"}) {
      auto& target = t->CreateObject(name).AddComponent<OrderedTarget>();
      target.log = &log;
      event.AddListener({&target, &OrderedTarget::Hit});
    }
    engine::Object* doomed = t->FindByName(dead);
    ASSERT_NE(doomed, nullptr);
    t->Destroy(*doomed);
    t.Frame();
    EXPECT_EQ(event.ListenerCount(), 2u);  // the dead one no longer counts
    event.Invoke();
    EXPECT_EQ(event.innerEvent.ListenerCount(), 3u);  // skipped, not yet dropped
    event.Invoke();
    EXPECT_EQ(log, expected);
    // The first raise only noted the skip; the second dropped the registration before calling
    // anyone, which brings 3 down to 2.
    EXPECT_EQ(event.innerEvent.ListenerCount(), 2u);  // and is gone from the event
  }
}

TEST(EventWrapperTest, ConnectedListenerLeavesWithItsConnectionAndIsRemovableMeanwhile) {
  std::vector<std::string> log;
  EventWrapper<int> event;
  Recorder a{&log, "a"}, b{&log, "b"};
  {
    // The connection needs a name: a temporary would end with its statement and take the listener
    // with it.
    engine::ScopedConnection scoped = event.Connect({&a, &Recorder::OnValue});
    engine::ScopedConnection removed = event.Connect({&b, &Recorder::OnValue});
    EXPECT_EQ(event.ListenerCount(), 2u);
    event.RemoveListener({&b, &Recorder::OnValue});
    event.Invoke(1);
  }
  // The entry for `a` is still in the wrapper's list, which is cleared of released connections
  // only at the next registration; it isn't counted because the event no longer knows its id.
  EXPECT_EQ(event.ListenerCount(), 0u);
  event.Invoke(2);
  EXPECT_EQ(log, std::vector<std::string>{"a:1"});
}

struct AuthoredCallRecorder : engine::AuthoredCall {
  std::vector<std::string>* log;
  explicit AuthoredCallRecorder(std::vector<std::string>* l) : log(l) {}
  void Call(engine::Object& target, const engine::ListenerArgument&) const override {
    log->push_back("authored:" + target.Name());
  }
};

TEST(EventWrapperTest, AuthoredListenersRunFirstAndAreCopiedCodeAddedOnesAreNot) {
  engine::testing::TestRuntime t;
  std::vector<std::string> log;
  engine::Object& obj = t->CreateObject("Screen");
  EventWrapper<int> event;
  Recorder code{&log, "code"};
  // Added before the authored listener on purpose: the expected order then shows that the kind of
  // listener decides, not the time of adding.
  event.AddListener({&code, &Recorder::OnValue});
  engine::AuthoredListener authored;
  authored.target = &obj;
  authored.call = std::make_shared<AuthoredCallRecorder>(&log);
  event.innerEvent.AddAuthoredListener(authored);
  event.Invoke(5);
  EXPECT_EQ(log, (std::vector<std::string>{"authored:Screen", "code:5"}));

  log.clear();
  // The copy takes the inner event alone and starts without registrations, so `code` stays silent.
  EventWrapper<int> copy = event;
  copy.Invoke(6);
  EXPECT_EQ(log, (std::vector<std::string>{"authored:Screen"}));
}

}  // namespace
}  // namespace vorn
