// Frames, physics steps, scenes, find, instantiation and references.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

using testing::CallLog;
using testing::TestRuntime;

// Counts the fixed steps it receives, so a test can compare the total with the time it fed in.
class Stepper : public Component {
  ENGINE_COMPONENT(Stepper)
 public:
  void FixedUpdate() override {
    ++steps;
    // During a fixed step deltaTime reads as the step length of 0.02, whatever the frame length or
    // time scale of the case.
    EXPECT_FLOAT_EQ(GetRuntime().GetTime().deltaTime, 0.02f);
  }
  int steps = 0;
};

TEST(Runtime, PhysicsStepsFollowAccumulatedScaledTime) {
  struct Case {
    float frame;
    float timeScale;
    int frames;
    int expectedSteps;
    bool gamePaused = false;
  };
  // The frame that runs Start also adds time, so a case begins with that frame's leftover. For
  // 0.05 the first frame is worth 2.5 steps: 2 run and 0.5 stays. Four more frames bring 10,
  // making 10.5, so 10 are counted. For 1.0 the cap gives 16.67 a frame: 0.67 stays, then 17.33
  // yields 17.
  const Case cases[] = {
      {0.02f, 1, 10, 10},       // one per frame
      {1.0f / 60, 1, 60, 50},   // 1 s of frames → 50 steps
      {0.05f, 1, 4, 10},        // 2.5 per frame, remainder carried
      {0.02f, 0.5f, 10, 5},     // half speed
      {0.02f, 0, 10, 0},        // paused
      {1.0f, 1, 1, 17},         // capped at 1/3 s: 16.67 steps plus the first frame's remainder
      {0.02f, 1, 10, 0, true},  // the game's pause, whatever the scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "frame " << c.frame << " scale " << c.timeScale << " paused " << c.gamePaused);
    TestRuntime t(c.frame);
    t->GetTime().timeScale = c.timeScale;
    Stepper& s = t->CreateObject().AddComponent<Stepper>();
    t.Frame();  // Start
    // Steps taken by the starting frame are dropped from the count, but its leftover time stays in
    // the runtime.
    s.steps = 0;
    // Paused after the starting frame, so the component has already started and a count of 0 comes
    // from the pause alone.
    t->GetTime().paused = c.gamePaused;
    t.Frames(c.frames);
    EXPECT_EQ(s.steps, c.expectedSteps);
  }
}

// Logs its own Awake and OnDestroy under its id, which lets tests compare exact call order. The
// reference fields give the instantiation test something to remap.
class Marker : public Component {
  ENGINE_COMPONENT(Marker)
 public:
  Marker() = default;
  Marker(CallLog* log, std::string id) : log(log), id(std::move(id)) {}
  void Awake() override {
    // The id is read at the time of the call, so renaming a marker changes its later log lines.
    // Default-constructed markers have no log and stay silent.
    if (log) log->Add(id + ".Awake");
  }
  void OnDestroy() override {
    if (log) log->Add(id + ".OnDestroy");
  }
  CallLog* log = nullptr;
  std::string id;
  // One reference to an object, one to a component and one list, so copying is tested for these
  // three shapes.
  Ref<Object> target;
  Ref<Marker> peer;
  std::vector<Ref<Object>> more;
};

// Adds nothing to Marker; it exists so that searches by base type and by derived type give
// different counts.
class Special : public Marker {
  ENGINE_COMPONENT(Special)
};

TEST(Runtime, SceneLoadReplacesObjectsKeepsSurvivorsAndNotifiesAfterCreation) {
  CallLog log;
  TestRuntime t;
  // A scene's index is its place in this list, so 0 and 1 are valid and 7, used below, is not.
  t.SetScenes({[&](Object& root) { root.AddComponent<Marker>(&log, "scene0"); },
               [&](Object& root) { root.AddComponent<Marker>(&log, "scene1"); }});
  t->onActiveSceneChanged.AddListener([&](int from, int to) {
    log.Add("changed " + std::to_string(from) + "->" + std::to_string(to));
  });
  // Takes effect inside the call, unlike LoadScene below, which waits for the end of the frame.
  // The index before it is -1, hence "changed -1->0" in the log.
  t->LoadSceneNow(0);
  Object& survivor = t->CreateObject("survivor");
  survivor.AddComponent<Marker>(&log, "survivor");
  t->DontDestroyOnLoad(survivor);
  t->LoadScene(1);
  EXPECT_EQ(t->ActiveSceneIndex(), 0);  // only at the end of the frame
  t.Frame();
  EXPECT_EQ(t->ActiveSceneIndex(), 1);
  // The order matters: the old scene is destroyed first, the new one wakes next, and listeners
  // hear of the change last, when the new objects exist. The survivor has one Awake and no
  // OnDestroy, so it was neither destroyed nor woken again.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"scene0.Awake", "changed -1->0", "survivor.Awake",
                                      "scene0.OnDestroy", "scene1.Awake", "changed 0->1"}));
  // The two roots are the survivor and the root of scene 1.
  EXPECT_EQ(t->Roots().size(), 2u);
  // An index outside the list is logged and ignored: the active scene stays at 1.
  t->LoadScene(7);
  t.Frame();
  EXPECT_TRUE(Log::Contains("not in the build list"));
  EXPECT_EQ(t->ActiveSceneIndex(), 1);
}

TEST(Runtime, FindByTypeCoversDerivedTypesDisabledComponentsAndActiveObjectsOnly) {
  TestRuntime t;
  Object& a = t->CreateObject("a");
  a.AddComponent<Marker>();
  Object& b = a.AddChild("b");
  // Disabling the component does not hide it from searches, whereas deactivating its object, as
  // done to c, does.
  b.AddComponent<Special>().SetEnabled(false);
  Object& c = t->CreateObject("c");
  c.AddComponent<Special>();
  c.SetActive(false);
  // A template lives in the resources, outside the scene, so its Special must not be counted.
  auto tpl = Object::Create("template");
  tpl->AddComponent<Special>();
  t->GetResources().AddTemplate("t", std::move(tpl));
  b.SetTag("Player");

  // The two are the Marker on a and the Special on b, which counts as a Marker too.
  EXPECT_EQ(t->FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(t->FindObjectsOfType<Special>().size(), 1u);
  EXPECT_EQ(t->FindObjectOfType<Special>(), b.GetComponent<Special>());
  EXPECT_EQ(t->FindWithTag("Player"), &b);
  // The child b goes inactive along with its parent, so its Special and its tag are no longer
  // found either.
  a.SetActive(false);
  EXPECT_EQ(t->FindObjectsOfType<Marker>().size(), 0u);
  EXPECT_EQ(t->FindWithTag("Player"), nullptr);
}

// Counts the Markers it can find while it wakes.
class Seeker : public Component {
  ENGINE_COMPONENT(Seeker)
 public:
  void Awake() override { seen = GetRuntime().FindObjectsOfType<Marker>().size(); }
  size_t seen = 0;
};

TEST(Runtime, FindByTypeFollowsJoinsActivationAndDestructionInJoinOrder) {
  TestRuntime t;
  // Joins the ids in the order the search returns them, so one string comparison checks both which
  // markers are found and their order.
  auto ids = [&t] {
    std::string out;
    for (Marker* m : t->FindObjectsOfType<Marker>())
      out += m->id;
    return out;
  };
  EXPECT_EQ(ids(), "");  // the list for Marker exists before any joins
  Object& a = t->CreateObject("a");
  a.AddComponent<Marker>().id = "a";
  Object& b = t->CreateObject("b");
  b.AddComponent<Special>().id = "b";
  Object& c = t->CreateObject("c");
  c.AddComponent<Marker>().id = "c";
  EXPECT_EQ(ids(), "abc");
  // Deactivated and back: it keeps its place.
  b.SetActive(false);
  EXPECT_EQ(ids(), "ac");
  // b holds the one Special in the scene, so hiding b leaves the search for that type with
  // nothing.
  EXPECT_EQ(t->FindObjectOfType<Special>(), nullptr);
  b.SetActive(true);
  EXPECT_EQ(ids(), "abc");
  // Found until the destruction is carried out at the end of the frame.
  t->Destroy(a);
  // Destroys just the component and leaves object c alive, while the call above destroys the whole
  // object a. Both must drop out of the search.
  t->Destroy(*c.GetComponent<Marker>());
  EXPECT_EQ(ids(), "abc");
  t.Frame();
  EXPECT_EQ(ids(), "b");
  // Found from the moment its object joins active: a component waking in the
  // same batch sees it.
  auto tree = Object::Create("tree");
  // Built outside the scene, so nothing wakes until AddToScene. Seeker sits on the root and the
  // Marker on its child, so Seeker could easily wake before the child had joined.
  tree->AddComponent<Seeker>();
  tree->AddChild("child").AddComponent<Marker>().id = "d";
  Object& joined = t->AddToScene(std::move(tree));
  // The two seen are b, already in the scene, and d, which joined in the same call.
  EXPECT_EQ(joined.GetComponent<Seeker>()->seen, 2u);
  EXPECT_EQ(ids(), "bd");
}

TEST(Runtime, LiveCountsFollowJoinsLeavesAndSceneLoadsButNotTemplatesOrActivity) {
  TestRuntime t;
  t.SetScenes({[](Object& root) { root.AddChild("child").AddComponent<Marker>(); },
               [](Object& root) { root.AddComponent<Marker>(); }});
  t->LoadSceneNow(0);
  // Later checks are relative to these baselines, so they hold even if the runtime adds objects of
  // its own to a scene.
  const size_t objects = t->ObjectCount();
  const size_t components = t->ComponentCount();
  EXPECT_GE(objects, 2u);

  auto tpl = Object::Create("template");
  tpl->AddComponent<Special>();
  tpl->AddChild("part").AddComponent<Marker>();
  Object& kept = t->GetResources().AddTemplate("t", std::move(tpl));
  EXPECT_EQ(t->ObjectCount(), objects);

  Object& copy = t->Instantiate(kept);
  // The template has two objects, the root and "part", with one added component on each.
  // Transforms are not part of the component count.
  EXPECT_EQ(t->ObjectCount(), objects + 2);
  EXPECT_EQ(t->ComponentCount(), components + 2);
  copy.SetActive(false);  // inactive objects are still part of the scene
  // Adding to an inactive object counts as well: 2 from the copy plus 1 makes 3.
  copy.AddComponent<Marker>();
  EXPECT_EQ(t->ComponentCount(), components + 3);
  // Removing one component brings 3 down to 2 and leaves its object in place.
  t->Destroy(*copy.GetComponent<Special>());
  t.Frame();
  EXPECT_EQ(t->ComponentCount(), components + 2);
  t->Destroy(copy);
  t.Frame();
  EXPECT_EQ(t->ObjectCount(), objects);
  EXPECT_EQ(t->ComponentCount(), components);

  // Going to scene 1 and back must give the counts of the first load. A missed leave or a double
  // join would show up here as a difference.
  t->LoadScene(1);
  t.Frame();
  t->LoadScene(0);
  t.Frame();
  EXPECT_EQ(t->ObjectCount(), objects);
  EXPECT_EQ(t->ComponentCount(), components);
}

TEST(Runtime, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
  TestRuntime t;
  Object& outside = t->CreateObject("outside");
  auto tpl = Object::Create("tpl");
  Object& inner = tpl->AddChild("inner");
  Marker& rootMarker = tpl->AddComponent<Marker>();
  Marker& innerMarker = inner.AddComponent<Marker>();
  rootMarker.target = inner;
  rootMarker.peer = innerMarker;
  // Mixes an inner and an outer target in one list, so elements must be remapped one by one rather
  // than as a whole.
  rootMarker.more = {Ref<Object>(inner), Ref<Object>(outside)};
  innerMarker.target = outside;
  // Moving tpl hands over ownership but not the objects themselves, so inner and rootMarker are
  // still valid for the checks below.
  Object& source = t->GetResources().AddTemplate("tpl", std::move(tpl));

  Object& c1 = t->Instantiate(source);
  Object& c2 = t->Instantiate(source, Vec3(1, 2, 3), math::Euler(0, 90, 0));
  // With two copies, a reference that led to the template's child or to the other copy's child
  // would fail the comparison.
  for (Object* copy : {&c1, &c2}) {
    Marker* m = copy->GetComponent<Marker>();
    Object& copyInner = copy->Child(0);
    EXPECT_EQ(m->target.Get(), &copyInner);
    EXPECT_EQ(m->peer.Get(), copyInner.GetComponent<Marker>());
    EXPECT_EQ(m->more[0].Get(), &copyInner);
    EXPECT_EQ(m->more[1].Get(), &outside);
    EXPECT_EQ(copyInner.GetComponent<Marker>()->target.Get(), &outside);
  }
  // The template itself is untouched.
  EXPECT_EQ(rootMarker.target.Get(), &inner);
  EXPECT_NEAR(c2.GetTransform().Position().y, 2.0f, 1e-6f);
  // A yaw of 90 degrees turns forward from +z to +x. The child has no rotation of its own, so it
  // faces the same way as the copied root.
  EXPECT_NEAR(c2.Child(0).GetTransform().Forward().x, 1.0f, 1e-5f);
}

TEST(Runtime, CopyOfALiveObjectTakesItsCurrentStateAndJoinsTheScene) {
  CallLog log;
  TestRuntime t;
  Object& live = t->CreateObject("live");
  Marker& m = live.AddComponent<Marker>(&log, "m");
  // Renamed after Awake has logged "m". The copy logs "copied.Awake", which shows that it took the
  // current field values, not those given at construction.
  m.id = "copied";
  live.GetTransform().SetPosition({5, 0, 0});
  t.Frame();
  Object& copy = t->Instantiate(live);
  EXPECT_EQ(copy.GetComponent<Marker>()->id, "copied");
  EXPECT_EQ(copy.GetTransform().Position(), Vec3(5, 0, 0));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"m.Awake", "copied.Awake"}));
  EXPECT_NE(copy.GetComponent<Marker>(), &m);
}

TEST(Runtime, ReferencesToDestroyedObjectsReadNone) {
  TestRuntime t;
  Object& parent = t->CreateObject("parent");
  Object& child = parent.AddChild("child");
  Marker& m = child.AddComponent<Marker>();
  Ref<Object> rc = child;
  Ref<Marker> rm = m;
  // Only marks the parent. The child and its component stay reachable until the frame ends, then
  // go together with it.
  t->Destroy(parent);
  EXPECT_TRUE(rc);
  t.Frame();
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rm);
  EXPECT_EQ(rm.Get(), nullptr);
}

TEST(Runtime, ScheduledDestroyHappensAfterTheDelay) {
  TestRuntime t(0.1f);
  Object& o = t->CreateObject();
  Ref<Object> r = o;
  t->Destroy(o, 0.35f);
  // Three frames make 0.3 s, short of the 0.35 s delay; the fourth reaches 0.4 s and the object
  // goes.
  t.Frames(3);
  EXPECT_TRUE(r);
  t.Frame();
  EXPECT_FALSE(r);
}

TEST(Runtime, ReparentingKeepsOrResetsTheWorldPose) {
  TestRuntime t;
  Object& a = t->CreateObject("a");
  a.GetTransform().SetPosition({10, 0, 0});
  a.GetTransform().SetRotation(math::Euler(0, 90, 0));
  Object& b = t->CreateObject("b");
  b.GetTransform().SetPosition({10, 0, 5});
  b.GetTransform().SetParent(&a.GetTransform(), true);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_NEAR(glm::distance(b.GetTransform().Position(), Vec3(10, 0, 5)), 0.0f, 1e-5f);
  // In world space b is 5 along +z from a. With a turned by 90 degrees, its local x points to
  // world -z, so that offset becomes -5 on local x.
  EXPECT_NEAR(glm::distance(b.GetTransform().LocalPosition(), Vec3(-5, 0, 0)), 0.0f, 1e-5f);
  // Keeps the local pose instead of the world one, so the old local position (-5, 0, 0) becomes
  // the world position.
  b.GetTransform().SetParent(nullptr, false);
  EXPECT_NEAR(glm::distance(b.GetTransform().Position(), Vec3(-5, 0, 0)), 0.0f, 1e-5f);
  a.SetActive(false);
  b.GetTransform().SetParent(&a.GetTransform());
  EXPECT_FALSE(b.ActiveInHierarchy());
}

// A direction too short to have one (what Normalize turns into zero) leaves
// the facing alone instead of snapping it to +z.
TEST(Runtime, LookAtKeepsTheRotationForADirectionTooShortToNormalise) {
  TestRuntime t;
  Object& o = t->CreateObject("o");
  const Quat turned = math::Euler(0, 90, 0);
  // These lengths fall below the minimum LookAt accepts, while the 1e-4 used after the loop is
  // above it and does turn the object.
  for (float length : {0.0f, 5e-7f, 2e-6f, 9e-6f}) {
    o.GetTransform().SetRotation(turned);
    o.GetTransform().LookAt(o.GetTransform().Position() + Vec3(length, 0, 0));
    EXPECT_NEAR(glm::dot(o.GetTransform().Rotation(), turned), 1.0f, 1e-6f) << length;
  }
  o.GetTransform().LookAt(o.GetTransform().Position() + Vec3(0, 0, 1e-4f));
  EXPECT_NEAR(glm::dot(o.GetTransform().Rotation(), math::Identity()), 1.0f, 1e-6f);
}

// A reader following many transforms is told of every move of their world
// pose, also through an ancestor that was already stale, and by nothing else.
TEST(Runtime, TakeMoveReportsEveryWorldPoseChangeOnceToEachReader) {
  TestRuntime t;
  Object& root = t->CreateObject("root");
  Object& mid = t->CreateObject("mid", &root);
  Object& leaf = t->CreateObject("leaf", &mid);
  Object& other = t->CreateObject("other");
  const Transform& seen = leaf.GetTransform();
  uint64_t a = 0, b = 0;
  EXPECT_TRUE(seen.TakeMove(a));  // never seen: moved
  EXPECT_FALSE(seen.TakeMove(a));
  EXPECT_TRUE(seen.TakeMove(b));  // each reader keeps its own stamp
  EXPECT_FALSE(seen.TakeMove(b));

  // The edits run in order on the same tree and build on each other. The checks in the loop leave
  // the leaf fresh before the next edit.
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"own edit",
       [&] {
         leaf.GetTransform().SetLocalPosition({1, 0, 0});
       }},
      {"parent edit", [&] { mid.GetTransform().SetLocalRotation(math::Euler(0, 30, 0)); }},
      {"root edit",
       [&] {
         root.GetTransform().SetLocalScale({2, 2, 2});
       }},
      // The root goes stale and is edited again before anyone reads it.
      {"stale root edited twice",
       [&] {
         root.GetTransform().SetLocalPosition({0, 1, 0});
         // The root is already stale here, so this second edit does not reach the leaf again. The
         // leaf's move was recorded by the first one.
         root.GetTransform().SetLocalPosition({0, 2, 0});
       }},
      {"reparent", [&] { mid.GetTransform().SetParent(&other.GetTransform()); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    edit();
    EXPECT_TRUE(seen.TakeMove(a));
    EXPECT_FALSE(seen.TakeMove(a));
    // Reading another transform, or the pose itself, is no move.
    (void)root.GetTransform().Position();
    (void)seen.Position();
    EXPECT_FALSE(seen.TakeMove(a));
  }
  // Reader b saw none of them one by one, and is told once.
  EXPECT_TRUE(seen.TakeMove(b));
  // Five edits went by since b last looked, yet they add up to a single report.
  EXPECT_FALSE(seen.TakeMove(b));
  // A sibling's edit moves nothing here.
  t->CreateObject("sibling", &mid).GetTransform().SetLocalPosition({3, 0, 0});
  EXPECT_FALSE(seen.TakeMove(a));
}

}  // namespace
}  // namespace engine
