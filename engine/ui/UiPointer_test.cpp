// Pointer dispatch: topmost element wins, the release goes to the pressed
// element, clicks need press and release on the same one, hidden elements
// receive nothing.

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

using testing::CallLog;
using testing::TestRuntime;

// Writes each callback to a shared log as object name, dot, event, such as "front.down", so one
// list shows both who was called and in what order.
class Recorder : public Component, public PointerHandler {
  ENGINE_COMPONENT(Recorder)
 public:
  CallLog* log = nullptr;
  void OnPointerDown(PointerEvent& e) override { Add("down", e); }
  void OnPointerUp(PointerEvent& e) override { Add("up", e); }
  void OnPointerClick(PointerEvent& e) override { Add("click", e); }

 private:
  void Add(const char* what, const PointerEvent& e) {
    if (log) log->Add(GetObject().Name() + "." + what);
    // The event must name the object that handles the press, not the graphic that was hit: when
    // the knob child is pressed below, this still expects the front panel.
    EXPECT_EQ(e.pressed.Get(), &GetObject());
  }
};

// Two overlapping panels (front drawn over back) and a third one apart:
//   back  x 0..200,   front x 100..300,   apart x 400..500   (all y 0..100)
struct Scene {
  explicit Scene(TestRuntime& t) : t(t) {
    t->AddModule<UiModule>();
    Object& root = t->CreateObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
    // Creation order is draw order among these siblings, so front wins wherever it overlaps back.
    back = &Panel(root, "back", 0);
    front = &Panel(root, "front", 100);
    apart = &Panel(root, "apart", 400);
  }
  Object& Panel(Object& parent, const std::string& name, float x) {
    Object& o = parent.AddChild(name);
    auto& r = o.AddComponent<UiRect>();
    // With anchors and pivot all at 0, anchoredPosition is the panel's own minimum corner and
    // sizeDelta its whole size: front at x = 100 and 200 wide spans 100..300.
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {x, 0, 0};
    r.sizeDelta = {200, 100};
    o.AddComponent<UiImage>();
    // The recorders point into this Scene and share its log, so it must not be copied or moved
    // while frames run.
    o.AddComponent<Recorder>().log = &log;
    return o;
  }
  void Press(Vec2 p) {
    t.Press(p);
    t.Frame();
  }
  void Release(Vec2 p) {
    t.Press(p);  // move there first, still held
    t.Frame();
    t.Release();
    // This second frame delivers the release; without it the log would still lack the up and click
    // lines.
    t.Frame();
  }
  TestRuntime& t;
  Canvas* canvas;
  Object *back, *front, *apart;
  CallLog log;
};

using Lines = std::vector<std::string>;

TEST(UiPointer, TopmostElementGetsThePressAndAClickWhenReleasedOnIt) {
  TestRuntime t;
  Scene s(t);
  s.Press({150, 50});
  EXPECT_EQ(s.log.lines, Lines({"front.down"}));
  // Releasing 10 pixels further in x and y still clicks, as both points are on front.
  s.Release({160, 60});
  EXPECT_EQ(s.log.lines, Lines({"front.down", "front.up", "front.click"}));
  s.log.Clear();
  s.Press({50, 50});  // only the back panel is there
  s.Release({50, 50});
  EXPECT_EQ(s.log.lines, Lines({"back.down", "back.up", "back.click"}));
}

// The element under the release point gets nothing unless it was also pressed: pressing at x = 150
// and releasing at x = 450 leaves apart out of the log.
TEST(UiPointer, ReleaseGoesToThePressedElementAndClicksOnlyOnTheSameOne) {
  struct Case {
    const char* name;
    Vec2 press, release;
    Lines expected;
  };
  const Case cases[] = {
      {"released over another element", {150, 50}, {450, 50}, {"front.down", "front.up"}},
      {"released over nothing", {450, 50}, {700, 700}, {"apart.down", "apart.up"}},
      {"pressed on nothing", {700, 700}, {150, 50}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh runtime and scene per case keep a press or log line of one case out of the next.
    TestRuntime t;
    Scene s(t);
    s.Press(c.press);
    s.Release(c.release);
    EXPECT_EQ(s.log.lines, c.expected);
  }
}

// All cases press at x = 150, where front covers back, so hiding front alone must uncover back,
// while hiding the canvas must leave the log empty.
TEST(UiPointer, HiddenElementsReceiveNothing) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> hide;
    Lines expected;
  };
  const Case cases[] = {
      {"inactive front falls through to back",
       [](Scene& s) { s.front->SetActive(false); },
       {"back.down", "back.up", "back.click"}},
      {"disabled canvas", [](Scene& s) { s.canvas->SetEnabled(false); }, {}},
      {"inactive canvas object", [](Scene& s) { s.canvas->GetObject().SetActive(false); }, {}},
      {"disabled handler passes to the handler above",
       [](Scene& s) {
         s.front->GetComponent<Recorder>()->SetEnabled(false);
         // The image has to go too: left enabled, it would still be the topmost hit and keep the
         // press from back.
         s.front->GetComponent<UiImage>()->SetEnabled(false);
       },
       {"back.down", "back.up", "back.click"}},
      {"graphic that is no raycast target",
       [](Scene& s) {
         s.front->GetComponent<UiImage>()->raycastTarget = false;
         s.front->GetComponent<Recorder>()->SetEnabled(false);
       },
       {"back.down", "back.up", "back.click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRuntime t;
    Scene s(t);
    c.hide(s);
    s.Press({150, 50});
    s.Release({150, 50});
    EXPECT_EQ(s.log.lines, c.expected);
  }
}

TEST(UiPointer, HiddenAfterThePressGetsNoRelease) {
  TestRuntime t;
  Scene s(t);
  s.Press({150, 50});
  // Back is now the topmost element at this point, but it never had the press, so it must not get
  // the release either.
  s.front->SetActive(false);
  s.Release({150, 50});
  EXPECT_EQ(s.log.lines, Lines({"front.down"}));
}

TEST(UiPointer, PressOnAChildGoesToTheNearestHandlerAbove) {
  TestRuntime t;
  Scene s(t);
  Object& knob = s.front->AddChild("knob");
  auto& r = knob.AddComponent<UiRect>();
  // The default centre anchors and pivot put this 20 by 20 square at the middle of front, which
  // spans x 100..300 and y 0..100, hence the press at (200, 50).
  r.sizeDelta = {20, 20};
  knob.AddComponent<UiImage>();
  knob.AddComponent<UiLabel>().text = "x";
  s.Press({200, 50});  // the knob sits at the centre of the front panel
  EXPECT_EQ(s.log.lines, Lines({"front.down"}));
  // Raycast gives the element that was hit and PressedObject the one that handles the press; they
  // differ here because the knob has graphics but no handler.
  EXPECT_EQ(t->GetModule<UiModule>()->Raycast({200, 50}), &knob);
  EXPECT_EQ(t->GetModule<UiModule>()->PressedObject(), s.front);
}

TEST(UiPointer, ButtonRaisesClickOnlyWhileInteractable) {
  TestRuntime t;
  Scene s(t);
  auto& button = s.apart->AddComponent<UiButton>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  t.Tap({450, 50});
  t.Frames(2);
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  t.Tap({450, 50});
  t.Frames(2);
  // The same tap as before must leave the count at 1 once the button is not interactable.
  EXPECT_EQ(clicks, 1);
}

class Thrower : public Component, public PointerHandler {
  ENGINE_COMPONENT(Thrower)
 public:
  void OnPointerDown(PointerEvent&) override { throw std::runtime_error("boom"); }
};

TEST(UiPointer, AFaultInAHandlerIsLoggedAndOthersStillRun) {
  TestRuntime t;
  Scene s(t);
  s.front->AddComponent<Thrower>();
  s.Press({150, 50});
  // The exception must not leave the frame, or the test would end in Press; the log has to name
  // the callback that threw.
  EXPECT_TRUE(Log::Contains("OnPointerDown"));
  EXPECT_EQ(s.log.lines, Lines({"front.down"}));
}

}  // namespace
}  // namespace engine
