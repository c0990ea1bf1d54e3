// Layout of rectangle elements: anchors, pivots, sizes, nesting, scaling.

#include <gtest/gtest.h>

#include <functional>

#include "engine/draw/UiDrawList.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"

namespace engine {
namespace {

using testing::TestRuntime;

// A runtime with the draw list, the UI module and one screen canvas. The default screen equals the
// canvas's reference resolution, so the scale factor is 1 and canvas units read directly as
// pixels. It keeps a reference to the runtime, which must outlive it.
struct Ui {
  explicit Ui(TestRuntime& t, Vec2 screen = {540, 960}) : t(t) {
    t->GetInput().SetScreenSize(int(screen.x), int(screen.y));
    t->AddModule<UiDrawListModule>();
    module = &t->AddModule<UiModule>();
    root = &t->CreateObject("Canvas");
    canvas = &root->AddComponent<Canvas>();
  }
  // Writes the authored fields directly instead of through the setters. That is enough here
  // because a joining element marks its canvas, and the values are in place before the next frame
  // lays it out.
  UiRect& Add(Object& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec3 pos, Vec2 size) {
    Object& o = parent.AddChild("Element");
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = aMin;
    r.anchorMax = aMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
  }
  UiDrawList& List() { return t->GetModule<UiDrawListModule>()->list; }
  TestRuntime& t;
  UiModule* module;
  Object* root;
  Canvas* canvas;
};

// Compares the unrotated rectangle only, so a turned element needs its angle or pivot point
// checked separately.
void ExpectRect(const ScreenRect& r, ScreenRect e) {
  EXPECT_NEAR(r.x, e.x, 1e-3f);
  EXPECT_NEAR(r.y, e.y, 1e-3f);
  EXPECT_NEAR(r.width, e.width, 1e-3f);
  EXPECT_NEAR(r.height, e.height, 1e-3f);
}

// Without scale, the pivot lands at its anchor point plus the position, and the size is the anchor
// span plus the size delta. For the top-right inset the pivot is at (540 - 10, 960 - 20) = (530,
// 940); taking off the full 100x50, as the pivot is (1, 1), gives (430, 890). With stretched
// margins the span 540x960 less 40 leaves 500x920, centred at (20, 20).
TEST(UiLayout, AnchorsPivotsAndSizesGiveTheseScreenRects) {
  struct Case {
    const char* name;
    Vec2 aMin, aMax, pivot;
    Vec3 pos;
    Vec2 size;
    Vec3 scale;
    ScreenRect expected;
  };
  const Vec3 one{1};
  const Case cases[] = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0, 0},
       {100, 50},
       one,
       {220, 455, 100, 50}},
      {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20, 0}, {100, 50}, one, {10, 20, 100, 50}},
      {"top-right inset",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20, 0},
       {100, 50},
       one,
       {430, 890, 100, 50}},
      {"pivot corner at centre",
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {0, 0, 0},
       {100, 100},
       one,
       {270, 480, 100, 100}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0, 0},
       {-40, -40},
       one,
       {20, 20, 500, 920}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0, 0}, {0, 100}, one, {0, 860, 540, 100}},
      {"stretched, offset pivot", {0, 0}, {1, 1}, {0, 0}, {5, 5, 0}, {0, 0}, one, {5, 5, 540, 960}},
      {"scaled about pivot",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0, 0},
       {100, 100},
       {2, 2, 1},
       {170, 380, 200, 200}},
      {"scaled to nothing",
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {0, 0, 0},
       {100, 100},
       {0, 0, 0},
       {270, 480, 0, 0}},
      {"z does not move it on screen",
       {0, 0},
       {0, 0},
       {0, 0},
       {0, 0, 50},
       {10, 10},
       one,
       {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRuntime t;
    Ui ui(t);
    UiRect& r = ui.Add(*ui.root, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    // Scale works about the pivot: a 100x100 element centred at (270, 480) and scaled by 2 covers
    // 200x200 from (170, 380). A zero scale must still give a rectangle at the pivot, with no
    // size.
    r.SetLocalScale(c.scale);
    t.Frame();
    ExpectRect(r.Rect(), c.expected);
  }
}

// A 1080x960 screen is 2 times the reference width and 1 times its height. Matching width gives 2,
// matching height gives 1, and the halfway blend is geometric: the square root of 2 * 1, not 1.5.
TEST(UiLayout, ScreenCanvasScalesFromTheReferenceResolution) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 2},
      {{1080, 960}, 0, 2},
      {{1080, 960}, 1, 1},
      {{1080, 960}, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    TestRuntime t;
    Ui ui(t, c.screen);
    ui.canvas->matchWidthOrHeight = c.match;
    UiRect& r = ui.Add(*ui.root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0, 0}, {100, 50});
    // Pinned to the top-right corner, this shows that the canvas size is the screen divided by the
    // scale. At scale 2 on 1080x960 the canvas is 540x480 units, and the corner element still ends
    // exactly at the screen's edge.
    UiRect& corner = ui.Add(*ui.root, {1, 1}, {1, 1}, {1, 1}, {0, 0, 0}, {10, 10});
    t.Frame();
    const float w = 100 * c.scale, h = 50 * c.scale;
    ExpectRect(r.Rect(), {c.screen.x / 2 - w / 2, c.screen.y / 2 - h / 2, w, h});
    ExpectRect(corner.Rect(),
               {c.screen.x - 10 * c.scale, c.screen.y - 10 * c.scale, 10 * c.scale, 10 * c.scale});
  }
}

// The canvas fills what the insets leave: 34 below and 47 above take 1170 down to 1089, starting
// at y 34. Insets of 300 on both sides exceed the width of 540, so the whole screen is used
// instead.
TEST(UiLayout, ScreenCanvasStaysClearOfTheScreensNotches) {
  struct Case {
    const char* name;
    Vec2 lowerLeft, upperRight;  // insets in pixels
    ScreenRect area;             // where the canvas goes
  };
  // A 540x1170 screen: the 540-wide reference fits its width at scale 1
  // unless insets narrow it.
  const Case cases[] = {
      {"no notch", {0, 0}, {0, 0}, {0, 0, 540, 1170}},
      {"notch on top, home bar below", {0, 34}, {0, 47}, {0, 34, 540, 1089}},
      {"held sideways, notch on the left", {54, 0}, {0, 0}, {54, 0, 486, 1170}},
      {"insets that leave nothing give the whole screen", {300, 0}, {300, 0}, {0, 0, 540, 1170}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRuntime t;
    Ui ui(t, {540, 1170});
    // Matching width alone makes the scale depend on the area's width and not its height, so the
    // expected scale below can be a plain division by 540.
    ui.canvas->matchWidthOrHeight = 0;
    UiRect& bar = ui.Add(*ui.root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0, 0}, {0, 100});
    UiRect& corner = ui.Add(*ui.root, {0, 0}, {0, 0}, {0, 0}, {0, 0, 0}, {10, 10});
    t.Frame();
    // Insets that arrive later (a rotation, a resize) lay the canvas out again.
    t->GetInput().SetSafeInsets(c.lowerLeft, c.upperRight);
    t.Frame();
    // With 54 pixels lost on the left the scale is 486 / 540 = 0.9: the bar is 90 pixels high and
    // the corner element 9 pixels square.
    const float scale = c.area.width / 540;
    ExpectRect(bar.Rect(),
               {c.area.x, c.area.y + c.area.height - 100 * scale, c.area.width, 100 * scale});
    ExpectRect(corner.Rect(), {c.area.x, c.area.y, 10 * scale, 10 * scale});
  }
}

// The parent covers (100, 100) to (300, 300), so the child held at its top-right corner starts at
// 300 - 50 = 250. The second half edits a tree that has already been laid out once.
TEST(UiLayout, ChildrenLayOutInTheirParentsTurnedAndScaledRectangle) {
  TestRuntime t;
  Ui ui(t);
  UiRect& parent = ui.Add(*ui.root, {0, 0}, {0, 0}, {0, 0}, {100, 100, 0}, {200, 200});
  UiRect& child = ui.Add(parent.GetObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0, 0}, {50, 50});
  UiRect& stretched = ui.Add(parent.GetObject(), {0, 0}, {1, 0.5f}, {.5f, .5f}, {0, 0, 0}, {0, 0});
  // An object without a UiRect passes its parent's frame on unchanged, so the element below it is
  // placed as if it sat directly in the parent.
  Object& group = parent.GetObject().AddChild("Group without a rect");
  UiRect& inGroup = ui.Add(group, {0, 0}, {0, 0}, {0, 0}, {0, 0, 0}, {10, 10});
  t.Frame();
  ExpectRect(child.Rect(), {250, 250, 50, 50});
  ExpectRect(stretched.Rect(), {100, 100, 200, 100});
  ExpectRect(inGroup.Rect(), {100, 100, 10, 10});

  // Turning the parent a quarter about the view axis carries the child around its pivot.
  UiRect& spinner = ui.Add(*ui.root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0, 0}, {200, 100});
  // The tip sits at the middle of the right edge, 100 units to the right of the spinner's pivot at
  // (270, 480). A quarter turn counterclockwise carries it 100 up, to (270, 580).
  UiRect& tip = ui.Add(spinner.GetObject(), {1, .5f}, {1, .5f}, {.5f, .5f}, {0, 0, 0}, {10, 10});
  spinner.SetLocalEulerAngles({0, 0, 90});
  // The parent shrinks about its lower-left pivot to 100x100 at (100, 100). The child becomes 25
  // wide and ends at 200, so it starts at 175.
  parent.SetLocalScale({0.5f, 0.5f, 1});
  t.Frame();
  EXPECT_NEAR(tip.ScreenPosition().x, 270, 1e-3f);
  EXPECT_NEAR(tip.ScreenPosition().y, 580, 1e-3f);
  EXPECT_NEAR(tip.Frame().RotationDegrees(), 90, 1e-3f);
  ExpectRect(child.Rect(), {175, 175, 25, 25});
}

// The parent's scale and corner pivot make pixel offsets differ from anchored ones. Its centre is
// at (220, 330), so reaching (123, 456) takes (-97, 126) pixels, or (-48.5, 63) units at scale 2.
TEST(UiLayout, SetScreenPositionPutsThePivotAtThePointUnderAnyParent) {
  TestRuntime t;
  Ui ui(t);
  UiRect& parent = ui.Add(*ui.root, {1, 0}, {1, 0}, {1, 0}, {-20, 30, 0}, {300, 300});
  parent.SetLocalScale({2, 2, 1});
  UiRect& knob =
      ui.Add(parent.GetObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0, 7}, {20, 20});
  t.Frame();
  knob.SetScreenPosition({123, 456});
  // Read before another layout has run: the new position must be visible at once, and must still
  // hold after the next frame computes it from the anchored position.
  EXPECT_NEAR(knob.ScreenPosition().x, 123, 1e-3f);
  t.Frame();
  EXPECT_NEAR(knob.ScreenPosition().x, 123, 1e-3f);
  EXPECT_NEAR(knob.ScreenPosition().y, 456, 1e-3f);
  // A screen point says nothing about depth, so the authored z has to survive.
  EXPECT_EQ(knob.anchoredPosition.z, 7);
}

// Items come out parent first, then children, then the next sibling: bar, fill, label. The hidden
// element has an image too, so a fourth item would mean inactive objects are drawn.
TEST(UiLayout, DrawListHoldsScreenItemsInOrderAndWorldCanvasesAsBatches) {
  TestRuntime t;
  Ui ui(t);
  UiRect& bar = ui.Add(*ui.root, {0, 0}, {0, 0}, {0, 0}, {0, 0, 0}, {200, 20});
  auto& image = bar.GetObject().AddComponent<UiImage>();
  image.color = {1, 0, 0, 1};
  image.sprite = "sprites/bar.png";
  UiRect& fill = ui.Add(bar.GetObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0, 0}, {0, 0});
  fill.GetObject().AddComponent<UiImage>().color = {0, 1, 0, 1};
  auto& slider = bar.GetObject().AddComponent<UiSlider>();
  slider.fillRect = fill;
  // A quarter of the 200-wide bar makes the fill 50 wide, which the second item's rectangle
  // confirms.
  slider.SetValue(0.25f);
  UiRect& labelRect = ui.Add(*ui.root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0, 0}, {100, 40});
  labelRect.SetLocalScale({2, 2, 1});
  auto& label = labelRect.GetObject().AddComponent<UiLabel>();
  label.text = "12";
  // The element's scale of 2 doubles this to 40 in the drawn item.
  label.fontSize = 20;
  Object& hidden = ui.Add(*ui.root, {0, 0}, {1, 1}, {0, 0}, {0, 0, 0}, {0, 0}).GetObject();
  hidden.AddComponent<UiImage>();
  hidden.SetActive(false);

  Object& worldRoot = t->CreateObject("World canvas");
  worldRoot.GetTransform().SetPosition({0, 2, 0});
  worldRoot.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto& world = worldRoot.AddComponent<Canvas>();
  world.renderMode = Canvas::RenderMode::WorldSpace;
  world.size = {200, 100};
  Object& sign = worldRoot.AddChild("Sign");
  sign.AddComponent<UiRect>().sizeDelta = {50, 50};
  sign.AddComponent<UiImage>();

  t.Frame();
  const auto& items = ui.List().screen;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].quad.sprite, "sprites/bar.png");
  ExpectRect(items[1].quad.rect, {0, 0, 50, 20});
  EXPECT_EQ(items[1].quad.color, Color(0, 1, 0, 1));
  ASSERT_EQ(items[2].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[2].text.text, "12");
  EXPECT_NEAR(items[2].text.fontSize, 40, 1e-4f);

  ASSERT_EQ(ui.List().world.size(), 1u);
  const WorldUiBatch& batch = ui.List().world[0];
  ASSERT_EQ(batch.items.size(), 1u);
  // World items are in canvas pixels from the canvas's lower-left corner, not from its pivot: a
  // 50x50 element centred in 200x100 starts at (75, 25).
  ExpectRect(batch.items[0].quad.rect, {75, 25, 50, 50});
  // The canvas's lower-left corner is (-100, -50) units from its central pivot. At scale 0.01 that
  // is (-1, -0.5), and the object's position (0, 2) brings it to (-1, 1.5).
  const Vec3 corner = math::TransformPoint(batch.canvasToWorld, {0, 0, 0});
  EXPECT_NEAR(corner.x, -1, 1e-4f);
  EXPECT_NEAR(corner.y, 1.5f, 1e-4f);

  // The next frame fills the same item list again: no allocation.
  const UiDrawItem* kept = batch.items.data();
  t.Frame();
  ASSERT_EQ(ui.List().world.size(), 1u);
  EXPECT_EQ(ui.List().world[0].items.data(), kept);

  // A value above the range is held at 1, so the fill covers the whole 200 and no more. The
  // disabled world canvas loses its pass, so it adds no batch.
  slider.SetValue(2);
  world.SetEnabled(false);
  t.Frame();
  EXPECT_EQ(slider.Value(), 1);
  ExpectRect(ui.List().screen[1].quad.rect, {0, 0, 200, 20});
  EXPECT_TRUE(ui.List().world.empty());

  // Nothing draws the list (headless): it stays empty, the layout still runs.
  t->GetModule<UiDrawListModule>()->drawn = false;
  const float width = labelRect.Rect().width;
  labelRect.SetSizeDelta({120, 40});
  t.Frame();
  EXPECT_TRUE(ui.List().screen.empty());
  EXPECT_NEAR(labelRect.Rect().width, width * 1.2f, 1e-3f);
}

// Whole canvases laid out again, and elements laid out again on their own
// (what only moved, with its subtree).
TEST(UiLayout, OnlyWhatChangedIsLaidOutAgain) {
  // The runtime is declared before the fixture because members are built in that order and the
  // fixture's constructor uses it.
  struct World {
    TestRuntime t;
    Ui ui{t};
    Canvas* other = nullptr;
    UiRect* rect = nullptr;
    UiSlider* slider = nullptr;
    UiRect* fill = nullptr;
    UiRect* bar = nullptr;
    World() {
      rect = &ui.Add(*ui.root, {0, 0}, {0, 0}, {0, 0}, {10, 10, 0}, {100, 50});
      rect->GetObject().AddComponent<UiImage>();
      bar = &ui.Add(*ui.root, {0, 0}, {0, 0}, {0, 0}, {0, 100, 0}, {200, 20});
      fill = &ui.Add(bar->GetObject(), {0, 0}, {0, 1}, {0, 0}, {0, 0, 0}, {0, 0});
      slider = &bar->GetObject().AddComponent<UiSlider>();
      slider->fillRect = fill;
      other = &t->CreateObject("Other").AddComponent<Canvas>();
      ui.Add(other->GetObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0, 0}, {0, 0});
      // Takes the first layout of both canvases out of the way, so the counts in the cases come
      // from the edit alone.
      t.Frame();
    }
  };
  // The layouts count whole canvases, while moved counts the elements a partial layout started
  // from, not those below them. The check in seen runs after the frame that follows the edit.
  struct Case {
    const char* name;
    std::function<void(World&)> edit;
    int layouts, moved;
    std::function<bool(World&)> seen;
  };
  // Most edits touch one canvas, so a whole layout counts once. A new screen size reaches both
  // screen canvases and counts 2. Disabling the other canvas counts 0, since its pass is merely
  // freed.
  const Case cases[] = {
      {"nothing", [](World&) {}, 0, 0,
       [](World& w) {
         return w.ui.module->Raycast({20, 20}) == &w.rect->GetObject();
       }},
      {"a setter",
       [](World& w) {
         w.rect->SetSizeDelta({70, 50});
       },
       0, 1,
       [](World& w) {
         // Drawn where it now is, its neighbours where they were.
         return w.rect->Rect().width == 70 && w.ui.List().screen[0].quad.rect.width == 70 &&
                w.fill->Rect().y == 100;
       }},
      {"a setter twice, and on another element",
       [](World& w) {
         // The element is queued once however often it is set, so these three calls give two moved
         // layouts. The fill's height is the bar's 20 plus 4.
         w.rect->SetSizeDelta({70, 50});
         w.rect->SetSizeDelta({80, 50});
         w.fill->SetSizeDelta({0, 4});
       },
       0, 2, [](World& w) { return w.rect->Rect().width == 80 && w.fill->Rect().height == 24; }},
      {"a parent moved: its subtree follows",
       [](World& w) {
         // One moved layout covers the bar and the fill below it, because the visit goes down the
         // subtree.
         w.bar->SetAnchoredPosition({0, 300, 0});
       },
       0, 1, [](World& w) { return w.fill->Rect().y == 300 && w.rect->Rect().y == 10; }},
      {"an element moved under another parent",
       [](World& w) {
         // The kept element list is in tree order, so a new parent needs the whole canvas.
         // Elements still queued are then dropped uncounted, which keeps moved at 0. The rect
         // lands at 100 + 10 = 110.
         w.rect->GetTransform().SetParent(&w.bar->GetTransform());
         w.rect->SetSizeDelta({60, 50});
       },
       1, 0, [](World& w) { return w.rect->Rect().y == 110 && w.rect->Rect().width == 60; }},
      {"a transform edit",
       [](World& w) {
         w.rect->GetTransform().SetLocalScale({2, 1, 1});
       },
       0, 1, [](World& w) { return w.rect->Frame().toTarget[0][0] == 2; }},
      {"an authored field, then marked",
       [](World& w) {
         // A direct write goes unnoticed by itself; the mark that follows asks for the whole
         // canvas and not just this element.
         w.rect->sizeDelta = {30, 50};
         w.rect->MarkLayoutChanged();
       },
       1, 0, [](World& w) { return w.rect->Rect().width == 30; }},
      {"a slider value written directly", [](World& w) { w.slider->value = 0.25f; }, 0, 1,
       [](World& w) { return w.fill->Rect().width == 50; }},
      {"an element deactivated", [](World& w) { w.rect->GetObject().SetActive(false); }, 1, 0,
       [](World& w) {
         // The pointer hit the image here before, and a deactivated object is left out of the new
         // element list.
         return w.ui.module->Raycast({20, 20}) == nullptr;
       }},
      {"an element joining",
       [](World& w) {
         // The image is needed for the hit, as a UiRect alone cannot be hit. Both components mark
         // the same canvas, which still lays out once.
         w.ui.Add(*w.ui.root, {0, 0}, {0, 0}, {0, 0}, {300, 300, 0}, {10, 10})
             .GetObject()
             .AddComponent<UiImage>();
       },
       1, 0,
       [](World& w) {
         return w.ui.module->Raycast({305, 305}) != nullptr;
       }},
      {"the other canvas disabled", [](World& w) { w.other->SetEnabled(false); }, 0, 0,
       [](World&) { return true; }},
      {"the screen resized", [](World& w) { w.t->GetInput().SetScreenSize(1080, 1920); }, 2, 0,
       [](World& w) { return w.rect->Rect().width == 200; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that no edit or queued element carries over.
    World w;
    const int64_t before = w.ui.module->CanvasLayouts();
    const int64_t movedBefore = w.ui.module->MovedLayouts();
    c.edit(w);
    w.t.Frame();
    // The module lays out at frame start and again before drawing. Exact counts therefore also
    // show that the second pass found nothing left to do.
    EXPECT_EQ(w.ui.module->CanvasLayouts() - before, c.layouts);
    EXPECT_EQ(w.ui.module->MovedLayouts() - movedBefore, c.moved);
    EXPECT_TRUE(c.seen(w));
    const int64_t steady = w.ui.module->CanvasLayouts() + w.ui.module->MovedLayouts();
    // Catches a changed mark or queue entry that outlives its layout, and a slider that queues its
    // fill again although its value stayed the same.
    w.t.Frame();
    EXPECT_EQ(w.ui.module->CanvasLayouts() + w.ui.module->MovedLayouts(), steady)
        << "a second frame lays out again";
  }
}

}  // namespace
}  // namespace engine
