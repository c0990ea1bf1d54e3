/*
 * Checks font loading, label alignment and line stacking through the public interface, with no
 * GPU. Layout's quads are merged into one ink box and compared within a few pixels, since ink does
 * not fill a glyph's advance exactly.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::shared_ptr<Font> SystemFont() {
  // The load runs once per process, and a null result is kept as well.
  static std::shared_ptr<Font> font = Font::LoadDefault();
  return font;
}

ScreenRect Extent(const std::vector<Font::GlyphQuad>& quads) {
  // The box starts inside out, so the first quad sets all four edges.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& q : quads) {
    x0 = std::min(x0, q.rect.x);
    y0 = std::min(y0, q.rect.y);
    x1 = std::max(x1, q.rect.x + q.rect.width);
    y1 = std::max(y1, q.rect.y + q.rect.height);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(Font, AMissingFontFileIsAnErrorLineAndNoFont) {
  // Stops earlier log lines from satisfying the check below.
  Log::Clear();
  EXPECT_EQ(Font::LoadFile("no/such/font.ttf"), nullptr);
  EXPECT_TRUE(Log::Contains("no/such/font.ttf"));
}

TEST(Font, LabelsAlignInsideTheirRectAndLinesStackDownwards) {
  auto font = SystemFont();
  if (!font) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  UiText t;
  t.rect = {100, 200, 400, 100};
  t.text = "Hello";
  t.fontSize = 32;
  struct Case {
    TextAlign align;
    float expectLeft;  // where the ink starts, roughly
  };
  const float width = font->MeasureWidth("Hello", 32);
  ASSERT_GT(width, 40);
  for (Case c : {Case{TextAlign::Left, 100}, Case{TextAlign::Center, 100 + (400 - width) / 2},
                 Case{TextAlign::Right, 500 - width}}) {
    t.align = c.align;
    ScreenRect ink = Extent(font->Layout(t));
    EXPECT_NEAR(ink.x, c.expectLeft, 4) << static_cast<int>(c.align);
    // The rect's middle is 200 + 100 / 2 = 250.
    EXPECT_NEAR(ink.y + ink.height / 2, 250, 8) << "centred vertically";
    EXPECT_LT(ink.height, 40);
  }
  t.text = "A\nB";
  auto quads = font->Layout(t);
  ASSERT_EQ(quads.size(), 2u);
  // With y up, the first line has the larger y.
  EXPECT_NEAR(quads[0].rect.y - quads[1].rect.y, font->LineHeight(32), 1);
  // Characters beyond the atlas show as '?' instead of vanishing.
  t.text = "\xE2\x82\xAC";  // the euro sign
  EXPECT_EQ(font->Layout(t).size(), 1u);
}

}  // namespace
}  // namespace engine
