#pragma once
// What the UI and particle systems hand to the renderer each frame: flat lists
// of screen-space quads and text runs, and world-space camera-facing quads.
// Filled headless too (so layout is testable); drawn only when a window exists.
// Sprite paths and texts are views of the drawing components' own strings:
// the list is filled and drawn within one present, when no game code runs.

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const ScreenRect&) const = default;
};

struct UiQuad {
  ScreenRect rect;
  Color color;
  std::string_view sprite;    // path of a sprite texture under content/, empty: plain colour
  float rotationDegrees = 0;  // about the rect's pivot, counter-clockwise
  Vec2 pivot{0.5f, 0.5f};     // 0..1 inside rect
};

enum class TextAlign { Left, Center, Right };

struct UiText {
  ScreenRect rect;
  std::string_view text;  // UTF-8
  float fontSize = 24;
  Color color;
  TextAlign align = TextAlign::Center;
};

// One draw item of a screen-space canvas, in back-to-front order.
struct UiDrawItem {
  enum class Kind { Quad, Text } kind = Kind::Quad;
  UiQuad quad;
  UiText text;
};

// A world-space canvas is drawn as quads on a plane in the 3D scene.
struct WorldUiBatch {
  Mat4 canvasToWorld{1};  // maps canvas pixels (x, y, 0) to world space
  std::vector<UiDrawItem> items;
};

struct ParticleQuad {
  Vec3 position{0};
  float size = 1;
  Color color;
};

struct UiDrawList {
  std::vector<UiDrawItem> screen;  // drawn last, over everything
  std::vector<WorldUiBatch> world;
  std::vector<ParticleQuad> particles;
  // A batch to fill, added to `world`: the item lists of earlier frames'
  // batches are handed out again, so a steady UI allocates nothing.
  WorldUiBatch& AddWorldBatch() {
    if (spareWorld_.empty()) return world.emplace_back();
    world.push_back(std::move(spareWorld_.back()));
    spareWorld_.pop_back();
    return world.back();
  }
  // Takes back the last batch added (it drew nothing).
  void DropLastWorldBatch() {
    spareWorld_.push_back(std::move(world.back()));
    world.pop_back();
    spareWorld_.back().items.clear();
  }
  void Clear() {
    screen.clear();
    for (WorldUiBatch& b : world) {
      b.items.clear();
      spareWorld_.push_back(std::move(b));
    }
    world.clear();
    particles.clear();
  }

 private:
  std::vector<WorldUiBatch> spareWorld_;
};

}  // namespace engine

#include "engine/scene/Runtime.h"

namespace engine {

// Holds the frame's draw list between the systems that fill it (UI,
// particles; during OnPresent) and the renderer that draws it (after them).
// The app adds it before the UI, particle and render modules.
class UiDrawListModule : public RuntimeModule {
 public:
  UiDrawList list;
  // Whether anything draws the list: a headless run clears it, and the list
  // is then left empty (layout and pointer dispatch still run).
  bool drawn = true;
  void OnFrameStart(Runtime&) override { list.Clear(); }
};

}  // namespace engine
