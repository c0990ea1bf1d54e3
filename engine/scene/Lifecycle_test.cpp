// The callback sequence of each life event, as the runtime contract defines it.

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

using testing::CallLog;
using testing::TestRuntime;

// Writes each callback as "id.Callback" into a shared log, so one list shows the order across
// several components. The execution order is set per instance, which lets one type stand at
// several places in it.
class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  Probe() = default;
  Probe(CallLog* log, std::string id, int order = 0) : log(log), id(std::move(id)), order(order) {}
  int ExecutionOrder() const override { return order; }
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  // Logs before calling the hook, so the line is there even when the hook throws, and whatever the
  // hook causes is logged after it.
  void Update() override {
    Add("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

  CallLog* log = nullptr;
  std::string id;
  int order = 0;
  std::function<void(Probe&)> onUpdate;

 private:
  void Add(const char* what) {
    // A default-constructed probe has no log and records nothing.
    if (log) log->Add(id + "." + what);
  }
};

using Lines = std::vector<std::string>;

TEST(Lifecycle, ObjectAddedActiveGetsAwakeEnableThenStartBeforeFirstUpdate) {
  CallLog log;
  TestRuntime t;
  Object& o = t->CreateObject("a");
  o.AddComponent<Probe>(&log, "a");
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable"}));
  t.Frame();
  t.Frame();
  // Start waits for the first frame and runs once, ahead of that frame's Update.
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST(Lifecycle, InactiveObjectIsAwakenedOnFirstActivation) {
  CallLog log;
  TestRuntime t;
  // Built detached so that it can be made inactive before the component is added; on an active
  // object in the scene, adding it would call Awake at once.
  auto tree = Object::Create("a");
  tree->SetActive(false);
  tree->AddComponent<Probe>(&log, "a");
  Object& o = t->AddToScene(std::move(tree));
  t.Frame();
  EXPECT_TRUE(log.lines.empty());
  o.SetActive(true);
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable"}));
  o.SetActive(false);
  o.SetActive(true);
  // Awake does not repeat on the second activation; only the enable and disable pair does.
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentIsAwakenedButNotEnabledOrStarted) {
  CallLog log;
  TestRuntime t;
  auto tree = Object::Create("a");
  Probe& p = tree->AddComponent<Probe>(&log, "a");
  p.SetEnabled(false);
  t->AddToScene(std::move(tree));
  t.Frames(2);
  EXPECT_EQ(log.lines, (Lines{"a.Awake"}));
  p.SetEnabled(true);
  p.SetEnabled(true);  // enabling an enabled component does nothing
  t.Frame();
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  p.SetEnabled(false);
  t.Frame();
  // OnDisable being the last line shows that the frame after it brought no further Update.
  EXPECT_EQ(log.lines.back(), "a.OnDisable");
}

TEST(Lifecycle, DeactivatingParentDisablesDescendantsAndReactivatingEnablesThem) {
  CallLog log;
  TestRuntime t;
  Object& parent = t->CreateObject("p");
  parent.AddComponent<Probe>(&log, "p");
  Object& child = parent.AddChild("c");
  child.AddComponent<Probe>(&log, "c");
  log.Clear();
  parent.SetActive(false);
  // The child's own flag stays set while its state in the hierarchy follows the parent, which is
  // why reactivating the parent is enough to enable it again.
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  // The parent's component comes first when disabling as well as when enabling; the order is not
  // reversed.
  EXPECT_EQ(log.lines, (Lines{"p.OnDisable", "c.OnDisable"}));
  log.Clear();
  parent.SetActive(true);
  EXPECT_EQ(log.lines, (Lines{"p.OnEnable", "c.OnEnable"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  struct Case {
    const char* name;
    bool destroyComponent;
  };
  for (Case c : {Case{"object", false}, Case{"component", true}}) {
    SCOPED_TRACE(c.name);
    CallLog log;
    TestRuntime t;
    Object& o = t->CreateObject("a");
    Probe& p = o.AddComponent<Probe>(&log, "a");
    // These references watch the object and the component without keeping them alive, and read as
    // null once their target is destroyed.
    Ref<Object> ro = o;
    Ref<Probe> rp = p;
    t.Frame();
    log.Clear();
    p.onUpdate = [&](Probe& self) {
      if (c.destroyComponent) {
        self.GetRuntime().Destroy(self);
      } else {
        self.GetRuntime().Destroy(self.GetObject());
      }
      // Still there until the frame ends.
      EXPECT_TRUE(rp);
    };
    t.Frame();
    EXPECT_EQ(log.lines, (Lines{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(rp);
    EXPECT_TRUE(rp == nullptr);
    // Destroying only the component leaves its object alive, so the object's reference should hold
    // in that case and be null in the other.
    EXPECT_EQ(static_cast<bool>(ro), c.destroyComponent);
    t.Frame();
    // One more frame adds nothing: the three lines from before are not repeated after destruction.
    EXPECT_EQ(log.lines.size(), 3u);
  }
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsInTheNextFrame) {
  CallLog log;
  TestRuntime t;
  Object& o = t->CreateObject("a");
  Probe& p = o.AddComponent<Probe>(&log, "a");
  t.Frame();
  log.Clear();
  bool spawned = false;
  p.onUpdate = [&](Probe& self) {
    // The hook runs every frame, so without this check the second frame would create another "b"
    // and add its lines to the log.
    if (spawned) return;
    spawned = true;
    self.GetRuntime().CreateObject("b").AddComponent<Probe>(&log, "b");
  };
  t.Frame();
  // Awake and OnEnable run inside the call that adds the component, in the middle of a's Update;
  // b's Start and Update are held back.
  EXPECT_EQ(log.lines, (Lines{"a.Update", "b.Awake", "b.OnEnable"}));
  log.Clear();
  t.Frame();
  // b.Start precedes a.Update although b was created later: pending starts run before the frame's
  // updates.
  EXPECT_EQ(log.lines, (Lines{"b.Start", "a.Update", "b.Update"}));
}

TEST(Lifecycle, ExecutionOrderSortsCreationAndFramesAndTiesKeepSceneOrder) {
  CallLog log;
  TestRuntime t;
  auto root = Object::Create("root");
  // Added out of order on purpose. "early" is added last but sorts first by its -5, while "first"
  // and "second" tie at 0 and keep scene order, the root's component before the child's.
  root->AddComponent<Probe>(&log, "late", 10);
  root->AddComponent<Probe>(&log, "first", 0);
  Object& child = root->AddChild("child");
  child.AddComponent<Probe>(&log, "second", 0);
  root->AddComponent<Probe>(&log, "early", -5);
  t->AddToScene(std::move(root));
  // Each component gets its Awake and OnEnable together before the next one is awakened.
  EXPECT_EQ(log.lines, (Lines{"early.Awake", "early.OnEnable", "first.Awake", "first.OnEnable",
                              "second.Awake", "second.OnEnable", "late.Awake", "late.OnEnable"}));
  // This frame also runs the Starts, so its lines are cleared and the next frame shows updates
  // alone.
  t.Frame();
  log.Clear();
  t.Frame();
  EXPECT_EQ(log.lines, (Lines{"early.Update", "first.Update", "second.Update", "late.Update"}));
}

TEST(Lifecycle, ExceptionInUpdateIsLoggedAndTheNextComponentStillRuns) {
  CallLog log;
  TestRuntime t;
  Object& o = t->CreateObject("Thrower");
  Probe& bad = o.AddComponent<Probe>(&log, "bad");
  o.AddComponent<Probe>(&log, "good");
  bad.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  t.Frames(2);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "good.Update"), 2);
  auto errors = Log::Errors();
  // A throwing component is not switched off: it fails again in the second frame, giving one error
  // per frame.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Exception in Update of Probe on object 'Thrower': boom");
}

TEST(Lifecycle, ComponentsGetNoCallbacksInDetachedTrees) {
  CallLog log;
  // No runtime exists in this test, so changing the active flag has only the tree's own state to
  // act on.
  auto tpl = Object::Create("template");
  tpl->AddComponent<Probe>(&log, "t");
  tpl->SetActive(false);
  tpl->SetActive(true);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace engine
