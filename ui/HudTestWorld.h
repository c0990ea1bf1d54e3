#pragma once
// Test support for the HUD: the character's test world with the UI module and
// a game screen built in code as the shipped scene lays it out (counters along
// the top, the gauge, the stick's area over the lower half, the two upgrade
// panels and the interact button above it). The screen starts hidden, as the
// screen manager leaves it until play begins.

#include <string>

#include "character/CharacterTestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "ui/GameUIController.h"
#include "ui/InteractButtonUI.h"

namespace vorn::testing {

struct HudTestWorld : CharacterTestWorld {
  HudTestWorld() {
    t->AddModule<engine::UiModule>();
    engine::Object& ui = t->CreateObject("UI");
    ui.AddComponent<engine::Canvas>();
    screen = &ui.AddChild("GameScreen");
    screen->SetActive(false);
    Rect(*screen, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    hud = &screen->AddComponent<GameUIController>();
    interact = &screen->AddComponent<InteractButtonUI>();

    engine::Object& area = screen->AddChild("AnalogStick");
    Rect(area, {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
    stick = &area.AddComponent<UIAnalogStick>();
    stick->radius = 80;
    engine::Object& base = area.AddChild("Base");
    Rect(base, {0, 0}, {0, 0}, {0, 0}, {160, 160}).GetObject().AddComponent<engine::UiImage>();
    engine::Object& knob = base.AddChild("Knob");
    Rect(knob, {0, 0}, {0, 0}, {0, 0}, {60, 60}).GetObject().AddComponent<engine::UiImage>();
    stick->bgImage = &base;
    stick->analogStickImage = &knob;
    hud->analogStick = &area;

    hud->currentLevelText = &Label("Level", {20, 900});
    hud->playerWoodText = &Label("Wood", {120, 900});
    hud->playerRockTest = &Label("Rock", {220, 900});
    hud->playerMoneyText = &Label("Money", {320, 900});
    engine::Object& gauge = screen->AddChild("Oxygen");
    Rect(gauge, {0, 0}, {0, 0}, {20, 850}, {300, 20});
    hud->playerOxygenSlider = &gauge.AddComponent<engine::UiSlider>();
    engine::Object& fill = gauge.AddChild("Fill");
    hud->playerOxygenSlider->fillRect = &Rect(fill, {0, 0}, {1, 1}, {0, 0}, {0, 0});

    hud->upgradeUI = &Panel("UpgradePanel", {40, 300}, upgradeButton);
    hud->gunUpgradeUI = &Panel("GunUpgradePanel", {300, 300}, gunUpgradeButton);
    engine::Object& button = screen->AddChild("InteractButton");
    Rect(button, {0, 0}, {0, 0}, {400, 120}, {120, 120});
    button.AddComponent<engine::UiImage>();
    interactButton = &button.AddComponent<engine::UiButton>();
    interact->playerCharacter = character;
    interact->interactButtonUI = &button;
    interact->interactButton = interactButton;
  }

  // The screen manager's show: the controller's enabling, then its first frame.
  void ShowScreen() {
    screen->SetActive(true);
    t.Frame();
  }
  // A press and release at the centre of `element`'s rectangle, laid out
  // first (it may have been shown only now).
  void Click(const engine::Object& element) {
    t.Frame();
    const engine::ScreenRect r = element.GetComponent<engine::UiRect>()->Rect();
    const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    t.Press(centre);
    t.Frame();
    t.Release();
    t.Frame();
  }

  engine::Object* screen = nullptr;
  GameUIController* hud = nullptr;
  InteractButtonUI* interact = nullptr;
  UIAnalogStick* stick = nullptr;
  engine::UiButton* upgradeButton = nullptr;
  engine::UiButton* gunUpgradeButton = nullptr;
  engine::UiButton* interactButton = nullptr;

 private:
  static engine::UiRect& Rect(engine::Object& o, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                              engine::Vec2 position, engine::Vec2 size) {
    auto& r = o.AddComponent<engine::UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = {0, 0};
    r.anchoredPosition = {position, 0};
    r.sizeDelta = size;
    return r;
  }
  engine::UiLabel& Label(const std::string& name, engine::Vec2 at) {
    engine::Object& o = screen->AddChild(name);
    Rect(o, {0, 0}, {0, 0}, at, {90, 40});
    return o.AddComponent<engine::UiLabel>();
  }
  engine::Object& Panel(const std::string& name, engine::Vec2 at, engine::UiButton*& button) {
    engine::Object& panel = screen->AddChild(name);
    Rect(panel, {0, 0}, {0, 0}, at, {200, 160});
    panel.AddComponent<engine::UiImage>();
    engine::Object& b = panel.AddChild("Button");
    Rect(b, {0, 0}, {0, 0}, {20, 20}, {160, 60});
    b.AddComponent<engine::UiImage>();
    button = &b.AddComponent<engine::UiButton>();
    return panel;
  }
};

}  // namespace vorn::testing
