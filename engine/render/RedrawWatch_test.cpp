/*
 * Plays one sequence of frames through a single watch and checks the answer after each. Every row
 * builds on the state left by the rows before it, so their order matters: a "nothing changed" row
 * expects false only because an earlier paused row was drawn with the same content.
 */
#include "engine/render/RedrawWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/draw/UiDrawList.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

// Frame by frame, what a paused game draws: the first paused frame, then only
// frames where something shown changed; while time runs, every frame.
TEST(RedrawWatch, APausedFrameIsDrawnOnlyWhenWhatItShowsChanged) {
  testing::TestRuntime t;
  UiDrawList& list = t->AddModule<UiDrawListModule>().list;
  Object& crate = t->CreateObject("Crate");
  // The row lambdas change these two by reference, and the loop copies them into fresh draw items
  // each frame.
  std::string label = "SOUND: ON";
  Color tint{1, 1, 1, 1};
  struct Row {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  const std::vector<Row> rows = {
      {"time running", [] {}, true},
      {"time running, nothing changed", [] {}, true},
      {"the first paused frame", [&] { t->GetTime().paused = true; }, true},
      {"paused, nothing changed", [] {}, false},
      {"paused, still nothing", [] {}, false},
      {"a label's text", [&] { label = "SOUND: OFF"; }, true},
      {"after the text", [] {}, false},
      {"a button's colour",
       [&] {
         tint = {0.5f, 0.5f, 0.5f, 1};
       },
       true},
      {"a transform in the scene",
       [&] {
         crate.GetTransform().SetPosition({0, 1, 0});
       },
       true},
      {"the screen's size", [&] { t->GetInput().SetScreenSize(960, 540); }, true},
      {"after all that", [] {}, false},
      {"time runs again", [&] { t->GetTime().paused = false; }, true},
      {"time running, nothing changed again", [] {}, true},
  };
  RedrawWatch watch;
  // The change comes first, then the frame, then the refill, and the watch is asked last, when the
  // list is complete. Filling the list before Frame() would lose the items.
  for (const Row& row : rows) {
    row.change();
    t.Frame();  // clears the list, as a frame does
    UiDrawItem text;
    text.kind = UiDrawItem::Kind::Text;
    text.text.text = label;
    UiDrawItem quad;
    quad.quad.color = tint;
    list.screen = {quad, text};
    EXPECT_EQ(watch.NeedsDraw(t.rt()), row.drawn) << row.what;
  }
}

}  // namespace
}  // namespace engine
