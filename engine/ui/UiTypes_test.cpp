/*
 * Loads a small authored panel through the registered types and checks it in two stages. First the
 * template's fields are compared with the text they came from. Then a copy is instantiated in a
 * running world, where a press and release on its button must drive its slider. The template stays
 * alive throughout, so the end can show that only the copy changed.
 */
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"

namespace engine {
namespace {

// A screen canvas with a button (x 0..200, y 0..100) whose authored click
// sets a slider, and a label.
constexpr const char* kPanel = R"({"name": "Panel", "components": [
    {"type": "Canvas", "fields": {"referenceResolution": [540, 960], "sortOrder": 3}}],
  "children": [
    {"name": "Button", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "sizeDelta": [200, 100]}},
      {"type": "UiImage", "fields": {"sprite": "ui/button.png", "color": "#00ff00"}},
      {"type": "UiButton", "fields": {"onClick": [
          {"target": "Volume", "component": "UiSlider", "method": "SetValue", "argument": 0.75}]}}]},
    {"name": "Volume", "components": [
      {"type": "UiSlider", "fields": {"value": 0.25, "fillRect": "Volume/Fill"}}],
     "children": [{"name": "Fill", "components": [{"type": "UiRect"}]}]},
    {"name": "Title", "components": [
      {"type": "UiRect", "fields": {"anchoredPosition": [0, 40, 0]}},
      {"type": "UiLabel", "fields": {"text": "Options", "fontSize": 32, "align": "Left",
                                     "raycastTarget": false}}]}
  ]})";

TEST(UiTypes, AuthoredWidgetsLoadAndAButtonClickCallsItsAuthoredListener) {
  TypeRegistry reg;
  RegisterUiTypes(reg);
  EXPECT_EQ(reg.Verify(), 0);

  Resources resources;
  ContentLoader loader(reg, resources, "content");
  auto root = loader.TemplateFromText("templates/panel.json", kPanel);
  ASSERT_TRUE(root);
  EXPECT_EQ(loader.ErrorCount(), 0);
  EXPECT_EQ(root->GetComponent<Canvas>()->sortOrder, 3);
  auto* image = root->Child(0).GetComponent<UiImage>();
  EXPECT_EQ(image->sprite, "ui/button.png");
  // The authored "#00ff00" has no alpha digits, and the loaded colour is expected to be opaque.
  EXPECT_EQ(image->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(root->Child(0).GetComponent<UiRect>()->sizeDelta, Vec2(200, 100));
  auto* label = root->Child(2).GetComponent<UiLabel>();
  EXPECT_EQ(label->text, "Options");
  EXPECT_EQ(label->fontSize, 32);
  EXPECT_EQ(label->align, TextAlign::Left);
  EXPECT_FALSE(label->raycastTarget);
  EXPECT_EQ(root->Child(2).GetComponent<UiRect>()->anchoredPosition, Vec3(0, 40, 0));
  auto* slider = root->Child(1).GetComponent<UiSlider>();
  EXPECT_EQ(slider->fillRect.Get(), root->Child(1).Child(0).GetComponent<UiRect>());
  // Fill is authored without fields, so its anchor would be the default 0.5 had the slider not set
  // it.
  EXPECT_EQ(slider->fillRect->anchorMax.x, 0.25f) << "OnValidate applied the fill";
  EXPECT_EQ(root->Child(0).GetComponent<UiButton>()->onClick.AuthoredListenerList().size(), 1u);

  testing::TestRuntime t;
  t->AddModule<UiModule>();
  Object& panel = t->Instantiate(*root);
  auto* volume = panel.Child(1).GetComponent<UiSlider>();
  t.Frame();
  // The point lies inside the 200 by 100 button, and a frame runs after the press and after the
  // release so that each is dispatched.
  t.Press({50, 50});
  t.Frame();
  t.Release();
  t.Frame();
  // 0.75 is the argument authored in the button's listener; it arrives through SetValue, which
  // also moves the fill's anchor checked next.
  EXPECT_EQ(volume->value, 0.75f);
  EXPECT_EQ(volume->fillRect->anchorMax.x, 0.75f);
  EXPECT_EQ(volume->fillRect.Get(), panel.Child(1).Child(0).GetComponent<UiRect>())
      << "the copy's slider fills its own rectangle";
  // Had the copied listener still pointed at the template, this slider would hold 0.75 and the
  // copy's would have stayed at 0.25.
  EXPECT_EQ(slider->value, 0.25f) << "the template's listener target was remapped to the copy";
}

}  // namespace
}  // namespace engine
