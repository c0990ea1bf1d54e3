/*
 * Ties the names used in authored content to the C++ members of the UI components, so that a
 * loader can fill them from text. Enums map names to values, components list their fields, and
 * image and label share the graphic fields through a base. Fields are bound as plain members, so
 * writing them does not pass through setters such as those of UiRect.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& reg) {
  reg.Enum<Canvas::RenderMode>("CanvasRenderMode",
                               {{"ScreenSpace", Canvas::RenderMode::ScreenSpace},
                                {"WorldSpace", Canvas::RenderMode::WorldSpace}});
  reg.Enum<TextAlign>(
      "TextAlign",
      {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});

  reg.Component<Canvas>()
      .Field("renderMode", &Canvas::renderMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("size", &Canvas::size)
      .Field("pivot", &Canvas::pivot);
  // The stored layout is left out: it is a result, written by the UiModule.
  reg.Component<UiRect>()
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta);
  // Abstract: content names UiImage or UiLabel, which inherit these fields.
  reg.Component<UiGraphic>("UiGraphic")
      .Field("color", &UiGraphic::color)
      .Field("raycastTarget", &UiGraphic::raycastTarget);
  reg.Component<UiImage>().Base<UiGraphic>().Field("sprite", &UiImage::sprite);
  reg.Component<UiLabel>()
      .Base<UiGraphic>()
      .Field("text", &UiLabel::text)
      .Field("fontSize", &UiLabel::fontSize)
      .Field("align", &UiLabel::align);
  // SetValue is a method here so that an authored listener can name it; a call with 0.75 then
  // clamps, moves the fill and raises onValueChanged, which writing the value field would not do.
  reg.Component<UiSlider>()
      .Field("value", &UiSlider::value)
      .Field("fillRect", &UiSlider::fillRect)
      .Field("onValueChanged", &UiSlider::onValueChanged)
      .Method("SetValue", &UiSlider::SetValue);
  reg.Component<UiButton>()
      .Field("interactable", &UiButton::interactable)
      .Field("onClick", &UiButton::onClick);
}

}  // namespace engine
